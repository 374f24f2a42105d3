// TGraphic: the common base of pictures (bitmap, JPEG picture, icon): size,
// pixels to show, change notification, and the stored "Data" property.
#pragma once

#include <span>

#include "platform/components/Classes.h"
#include "platform/components/Streams.h"
#include "platform/graphics/Canvas.h"

namespace zb {

class TGraphic : public TPersistent {
 public:
  std::string ClassName() const override { return "TGraphic"; }

  virtual int Width() const { return Surface().Width(); }
  virtual int Height() const { return Surface().Height(); }
  bool Empty() const { return Width() <= 0 || Height() <= 0; }

  // The picture's pixels as they are shown.
  virtual const TPixelSurface& Surface() const = 0;

  // Reads a whole picture file from `stream`'s position to its end.
  virtual void LoadFromStream(TStream& stream) = 0;
  // Appends the picture as a file of its own format.
  virtual void SaveToStream(TStream& stream) const = 0;

  // The stored "Data" property: each class frames its file in its own way.
  virtual void ReadData(TStream& stream) = 0;
  virtual void WriteData(TStream& stream) const = 0;
  void DefineProperties(TFiler& filer) override;

  TNotifyEvent OnChange;

 protected:
  void Changed() { OnChange(this); }
};

// Reads everything from `stream`'s position to its end.
std::vector<std::uint8_t> ReadRest(TStream& stream);
// Reads a 4-byte little-endian length, then that many bytes; raises EStreamError
// when the stream holds fewer.
std::vector<std::uint8_t> ReadSizedBlock(TStream& stream);
void WriteSizedBlock(TStream& stream, std::span<const std::uint8_t> bytes);

}  // namespace zb

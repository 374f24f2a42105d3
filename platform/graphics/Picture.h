// TPicture: holds one picture of any kind (bitmap, JPEG picture, icon) and
// stores it as "Data": the class name as a short string, then the picture's data.
#pragma once

#include <memory>

#include "platform/graphics/Graphic.h"

namespace zb {

class TPicture : public TPersistent {
 public:
  std::string ClassName() const override { return "TPicture"; }

  TGraphic* Graphic() const { return graphic_.get(); }
  // Takes ownership of `g` (null empties the picture).
  void SetGraphic(std::unique_ptr<TGraphic> g);
  int Width() const { return graphic_ ? graphic_->Width() : 0; }
  int Height() const { return graphic_ ? graphic_->Height() : 0; }

  void DefineProperties(TFiler& filer) override;

  TNotifyEvent OnChange;

 private:
  std::unique_ptr<TGraphic> graphic_;
};

// A new, empty picture of a class the "Data" property may name ("TBitmap",
// "TJPEGImage", "TIcon"); null for any other name.
std::unique_ptr<TGraphic> CreateGraphic(const std::string& class_name);

}  // namespace zb

// TWaveData holds one complete wave file in memory and stores it as "Data";
// TWavePlayer owns one and plays it without waiting for the sound to end.
#pragma once

#include <cstdint>

#include "platform/components/Classes.h"
#include "platform/components/Streams.h"
#include "platform/services/Services.h"

namespace zb {

class TWaveData : public TPersistent {
 public:
  TWaveData() = default;
  ~TWaveData() override;
  TWaveData(const TWaveData&) = delete;
  TWaveData& operator=(const TWaveData&) = delete;
  std::string ClassName() const override { return "TWaveData"; }

  // Copies another wave data's whole image; refuses anything else with
  // EConvertError. Assigning a wave data to itself keeps its image.
  void Assign(const TPersistent* source) override;
  // "Data": the whole wave file, stored only when the image is not empty.
  void DefineProperties(TFiler& filer) override;

  // Empties the image, copies all of `stream` into it (from its first byte,
  // whatever its position), then reports the change.
  void ReadData(TStream& stream);
  // Appends the whole image at the end of `stream`.
  void WriteData(TStream& stream) const;

  // The image's first byte; null while it is empty.
  const std::uint8_t* Memory() const { return image_.Memory(); }
  std::int64_t Size() const { return image_.Size(); }

  TNotifyEvent OnChange;

  // The output that may be playing this image; told before the image is
  // released or replaced, and asked to prepare it ahead of its first play. A
  // previous output is told first that it is released.
  void SetOutput(IWaveOutput* output);

 private:
  void Changed() { OnChange(this); }
  void Release();
  void Prepare();

  TMemoryStream image_;
  IWaveOutput* output_ = nullptr;
};

class TWavePlayer : public TComponent {
 public:
  explicit TWavePlayer(TComponent* owner);
  ~TWavePlayer() override;
  std::string ClassName() const override { return "TWavePlayer"; }

  TWaveData* Wave() { return wave_; }
  const TWaveData* Wave() const { return wave_; }
  void SetWave(const TWaveData* value) { wave_->Assign(value); }

  // Starts the image's sound and returns at once; the newest sound cuts off the
  // one playing. An empty image stops the sound now playing. Silent without an
  // output and on any failure.
  void Play() const;

  void SetOutput(IWaveOutput* output) {
    output_ = output;
    wave_->SetOutput(output);
  }

  const TPropList& Properties() const override;

 private:
  TWaveData* wave_;
  IWaveOutput* output_ = nullptr;
};

}  // namespace zb

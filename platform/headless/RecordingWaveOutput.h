// A wave output that plays nothing and records every sound started, released
// and prepared, in order.
#pragma once

#include <vector>

#include "platform/services/Services.h"

namespace zb {

struct TPlayedSound {
  const std::uint8_t* Image = nullptr;
  std::size_t Size = 0;
};

class TRecordingWaveOutput final : public IWaveOutput {
 public:
  void PlaySound(const std::uint8_t* image, std::size_t size) override;
  void ReleaseSound(const std::uint8_t* image) override;
  void PrepareSound(const std::uint8_t* image, std::size_t size) override;

  // Every PlaySound since the last Clear, oldest first.
  const std::vector<TPlayedSound>& Played() const { return played_; }
  // Images released (about to be freed or replaced), oldest first.
  const std::vector<const std::uint8_t*>& Released() const { return released_; }
  // Images prepared ahead of playing, oldest first.
  const std::vector<TPlayedSound>& Prepared() const { return prepared_; }
  void Clear() {
    played_.clear();
    released_.clear();
    prepared_.clear();
  }

 private:
  std::vector<TPlayedSound> played_;
  std::vector<const std::uint8_t*> released_;
  std::vector<TPlayedSound> prepared_;
};

}  // namespace zb

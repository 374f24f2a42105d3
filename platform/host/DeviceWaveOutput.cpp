// Sounds mixed onto a device that opens for them and closes after them.
#include "platform/host/DeviceWaveOutput.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "platform/services/WaveFormat.h"

namespace zb {

namespace {

// Longer sounds are not played: this bounds what one image can make us allocate.
constexpr std::size_t kMaxSoundSeconds = 600;
// How much longer than its length a sound may take on a working device before
// the device is asked whether it stopped.
constexpr std::chrono::milliseconds kOverrun{500};

}  // namespace

TDeviceWaveOutput::TDeviceWaveOutput(std::unique_ptr<IPcmDevice> device, const TOptions& options,
                                     std::function<void()> no_device)
    : device_(std::move(device)), options_(options), no_device_(std::move(no_device)) {}

TDeviceWaveOutput::~TDeviceWaveOutput() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    playing_ = nullptr;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

TDeviceWaveOutput::TPcm TDeviceWaveOutput::Convert(const std::uint8_t* image,
                                                   std::size_t size) const {
  try {
    const TWaveSound sound = ParseWave({image, size});
    if (sound.Frames() / static_cast<std::size_t>(sound.Format.SampleRate) >= kMaxSoundSeconds)
      return {};
    return DecodeToStereo16(sound, options_.SampleRate);
  } catch (const std::exception&) {
    return {};  // unplayable: nothing is played, as the caller expects
  }
}

const TDeviceWaveOutput::TPcm& TDeviceWaveOutput::Prepared(const std::uint8_t* image,
                                                           std::size_t size) {
  const TKey key{image, size};
  auto it = cache_.find(key);
  if (it == cache_.end()) it = cache_.emplace(key, Convert(image, size)).first;
  return it->second;
}

void TDeviceWaveOutput::PrepareSound(const std::uint8_t* image, std::size_t size) {
  if (image != nullptr) Prepared(image, size);
}

void TDeviceWaveOutput::PlaySound(const std::uint8_t* image, std::size_t size) {
  const TPcm* sound = image != nullptr ? &Prepared(image, size) : nullptr;
  if (sound != nullptr && sound->empty()) sound = nullptr;
  {
    std::lock_guard lock(mutex_);
    const TClock::time_point now = TClock::now();
    if (sound != nullptr && !open_ && failed_at_ && now - *failed_at_ < options_.RetryAfter)
      sound = nullptr;  // no device a moment ago: stay silent for now
    playing_ = sound;
    position_ = 0;
    if (sound == nullptr) {
      quiet_since_ = now;
      return;  // the output's thread closes the device in its own time
    }
    const auto length = std::chrono::milliseconds(sound->size() / 2 * 1000 /
                                                  static_cast<std::size_t>(options_.SampleRate));
    must_end_by_ = now + length + kOverrun;
    if (!open_) want_open_ = true;
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void TDeviceWaveOutput::ReleaseSound(const std::uint8_t* image) {
  if (image == nullptr) return;
  auto first = cache_.lower_bound(TKey{image, 0});
  auto last = first;
  while (last != cache_.end() && last->first.first == image) ++last;
  if (first == last) return;
  {
    std::lock_guard lock(mutex_);
    for (auto it = first; it != last; ++it)
      if (playing_ == &it->second) {
        playing_ = nullptr;
        quiet_since_ = TClock::now();
      }
  }
  cache_.erase(first, last);
}

bool TDeviceWaveOutput::IsOpen() const {
  std::lock_guard lock(mutex_);
  return open_;
}

bool TDeviceWaveOutput::Playing() const {
  std::lock_guard lock(mutex_);
  return playing_ != nullptr;
}

void TDeviceWaveOutput::Mix(std::int16_t* out, std::size_t frames) {
  const std::size_t wanted = frames * 2;
  std::size_t done = 0;
  {
    std::lock_guard lock(mutex_);
    if (playing_ != nullptr) {
      done = std::min(wanted, playing_->size() - position_);
      std::memcpy(out, playing_->data() + position_, done * sizeof(std::int16_t));
      position_ += done;
      if (position_ >= playing_->size()) {
        playing_ = nullptr;
        quiet_since_ = TClock::now();
        wake_.notify_one();
      }
    }
  }
  std::fill(out + done, out + wanted, std::int16_t{0});  // silence after the sound
}

template <class F>
void TDeviceWaveOutput::Unlocked(std::unique_lock<std::mutex>& lock, F step) {
  lock.unlock();
  step();
  lock.lock();
}

void TDeviceWaveOutput::Run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    const TClock::time_point now = TClock::now();
    if (want_open_) {
      want_open_ = false;
      bool opened = false;
      Unlocked(lock, [&] {
        opened = device_->Open(options_.SampleRate, options_.BufferFrames,
                               [this](std::int16_t* out, std::size_t frames) { Mix(out, frames); });
      });
      driver_up_ = true;
      if (opened) {
        open_ = true;
        failed_at_.reset();
        continue;
      }
      failed_at_ = TClock::now();
      playing_ = nullptr;
      quiet_since_ = *failed_at_;
      if (!told_no_device_ && no_device_) {
        told_no_device_ = true;
        Unlocked(lock, no_device_);
      }
      continue;
    }
    std::optional<TClock::time_point> wake_at;
    if (open_ && playing_ != nullptr) {
      if (now < must_end_by_) {
        wake_at = must_end_by_;
      } else {
        // The sound should be over: has the device gone away under it?
        bool stopped = false;
        Unlocked(lock, [&] { stopped = device_->Stopped(); });
        if (stopped) {
          // The game goes on silently; a later sound tries the device again.
          open_ = false;
          playing_ = nullptr;
          failed_at_ = quiet_since_ = TClock::now();
          Unlocked(lock, [&] { device_->Close(); });
          continue;
        }
        wake_at = TClock::now() + kOverrun;  // a slow device: ask again in a while
      }
    } else if (open_) {
      if (now >= quiet_since_ + options_.CloseAfter) {
        open_ = false;  // a sound from now on opens it again once it is closed
        Unlocked(lock, [&] { device_->Close(); });
        continue;
      }
      wake_at = quiet_since_ + options_.CloseAfter;
    } else if (driver_up_) {
      if (now >= quiet_since_ + options_.RestAfter) {
        driver_up_ = false;
        Unlocked(lock, [&] { device_->Rest(); });
        continue;
      }
      wake_at = quiet_since_ + options_.RestAfter;
    }
    if (stop_ || want_open_) continue;
    if (wake_at)
      wake_.wait_until(lock, *wake_at);
    else
      wake_.wait(lock);
  }
  const bool was_open = open_;
  open_ = false;
  Unlocked(lock, [&] {
    if (was_open) device_->Close();
    device_->Rest();
  });
}

}  // namespace zb

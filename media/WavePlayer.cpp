// Wave data and the wave player: the stored image, copying, and playing it.
#include "media/WavePlayer.h"

#include "platform/graphics/Properties.h"

namespace zb {

// The destructor body runs before image_ is destroyed, so the output still gets a valid address to
// release.
TWaveData::~TWaveData() {
  Release();
}

// Sounds are released by the address of the image's memory, so this has to run before image_ is
// resized or refilled.
void TWaveData::Release() {
  if (output_ != nullptr && image_.Memory() != nullptr) output_->ReleaseSound(image_.Memory());
}

// The old output lets go of the image before the new one prepares it; passing null only detaches.
void TWaveData::SetOutput(IWaveOutput* output) {
  if (output == output_) return;
  Release();
  output_ = output;
  Prepare();
}

void TWaveData::Prepare() {
  if (output_ != nullptr && image_.Memory() != nullptr)
    output_->PrepareSound(image_.Memory(), static_cast<std::size_t>(image_.Size()));
}

// Copies the wave bytes but not the source's output; ReadData prepares them for this object's own
// output.
void TWaveData::Assign(const TPersistent* source) {
  if (const auto* w = dynamic_cast<const TWaveData*>(source)) {
    if (w == this) return;  // reading our own image into itself would empty it first
    TMemoryStream copy(w->image_.Bytes());
    ReadData(copy);
    return;
  }
  TPersistent::Assign(source);
}

void TWaveData::DefineProperties(TFiler& filer) {
  // The last argument is false for an empty image, which leaves "Data" out when storing.
  filer.DefineBinaryProperty(
      "Data", [this](TStream& s) { ReadData(s); }, [this](TStream& s) { WriteData(s); },
      image_.Size() > 0);
}

void TWaveData::ReadData(TStream& stream) {
  Release();
  image_.SetSize(0);
  image_.CopyFrom(stream, 0);
  // Prepared only after the copy, when address and size are final.
  Prepare();
  Changed();
}

void TWaveData::WriteData(TStream& stream) const {
  const auto bytes = image_.Bytes();
  // Appends after whatever the stream already holds.
  stream.Seek(0, TSeekOrigin::soEnd);
  stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

TWavePlayer::TWavePlayer(TComponent* owner) : TComponent(owner), wave_(new TWaveData) {}

TWavePlayer::~TWavePlayer() {
  delete wave_;
}

void TWavePlayer::Play() const {
  // Without an output, playing is silently skipped.
  if (output_ == nullptr) return;
  output_->PlaySound(wave_->Memory(), static_cast<std::size_t>(wave_->Size()));
}

const TPropList& TWavePlayer::Properties() const {
  static const TPropList kProps =
      Inherit(TComponent::Properties(),
              {
                  ObjectProperty<TWavePlayer, TWaveData>(
                      "Wave", static_cast<TWaveData* (TWavePlayer::*)()>(&TWavePlayer::Wave)),
              });
  return kProps;
}

}  // namespace zb

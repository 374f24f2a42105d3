// Pictures of any kind: owning one graphic and storing it with its class name.
#include "platform/graphics/Picture.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Icon.h"
#include "platform/graphics/JpegImage.h"

namespace zb {

// Stores a picture as its graphic's class name followed by that graphic's own data, and on reading
// uses the name to choose which class to create. The new graphic reads its data first and only
// then goes through SetGraphic, which replaces the old one and notifies.
std::unique_ptr<TGraphic> CreateGraphic(const std::string& class_name) {
  if (class_name == "TBitmap") return std::make_unique<TBitmap>();
  if (class_name == "TJPEGImage") return std::make_unique<TJPEGImage>();
  if (class_name == "TIcon") return std::make_unique<TIcon>();
  return nullptr;
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> g) {
  graphic_ = std::move(g);
  OnChange(this);
}

void TPicture::DefineProperties(TFiler& filer) {
  filer.DefineBinaryProperty(
      "Data",
      [this](TStream& s) {
        std::uint8_t len = 0;
        s.ReadBuffer(&len, 1);
        std::string name(len, '\0');
        if (len > 0) s.ReadBuffer(name.data(), len);
        std::unique_ptr<TGraphic> g = CreateGraphic(name);
        if (!g) throw EInvalidGraphic("Unknown picture class '" + name + "'");
        // If this raises, the new graphic is destroyed and the picture keeps the one it had.
        g->ReadData(s);
        SetGraphic(std::move(g));
      },
      [this](TStream& s) {
        const std::string name = graphic_->ClassName();
        // The length is a single byte, so a class name may have at most 255 characters.
        const auto len = static_cast<std::uint8_t>(name.size());
        s.WriteBuffer(&len, 1);
        s.WriteBuffer(name.data(), len);
        graphic_->WriteData(s);
      },
      graphic_ != nullptr && !graphic_->Empty());
}

}  // namespace zb

// Image lists: holding pictures with their masks and drawing one of them.
#include "platform/graphics/ImageList.h"

#include "platform/graphics/ImageListStream.h"
#include "platform/graphics/Properties.h"

namespace zb {

// Keeps equal-sized pictures end to end in one colour vector and one opacity vector, with a flag
// and a run list beside them for each picture. Add cuts a bitmap into pictures and passes each to
// AddPicture, where the vectors grow together. Draw then chooses between whole rows and opaque
// runs. Adding or clearing pictures takes a new content_ value, which is handed to the canvas with
// each drawn picture.
TImageList::TImageList(TComponent* owner) : TComponent(owner) {}

// Canvases may still owe their surfaces pixels read from these pictures.
TImageList::~TImageList() {
  TCanvas::SettleAll();
}

void TImageList::SetWidth(int w) {
  // Setting the current width keeps the pictures. A new width must empty the list, since Count and
  // the picture offsets divide the vectors by the picture size.
  if (w < 1 || w == width_) return;
  width_ = w;
  Clear();
}

void TImageList::SetHeight(int h) {
  if (h < 1 || h == height_) return;
  height_ = h;
  Clear();
}

void TImageList::Clear() {
  TCanvas::SettleAll();
  colour_.clear();
  opaque_.clear();
  all_opaque_.clear();
  runs_.clear();
  content_ = NewPictureContent();
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index) const {
  if (index < 0 || index >= Count()) return;
  // A picture without a transparent pixel draws the same without its mask, and
  // faster: by whole rows.
  const std::size_t k = static_cast<std::size_t>(index);
  if (masked_ && !all_opaque_[k]) {
    // Through the mask: by the picture's opaque runs, which read no mask.
    canvas.DrawPicture(x, y, runs_[k], content_);
  } else {
    // With masked_ off, clear pixels are drawn too, in their stored colours.
    canvas.DrawPicture(x, y, PictureColour(index), width_, height_, width_, content_);
  }
}

int TImageList::Add(const TBitmap& image, const TBitmap* mask) {
  const TPixelSurface& s = image.Surface();
  // Leftover columns are dropped: a 70-pixel-wide image and 16-pixel pictures give 4 pictures, and
  // the last 6 columns are not used. Rows below height_ are ignored as well.
  const int n = s.Height() >= height_ ? s.Width() / width_ : 0;
  if (n <= 0) return -1;
  const int first = Count();
  std::vector<TColor> colour(PictureSize());
  std::vector<std::uint8_t> opaque(PictureSize());
  for (int k = 0; k < n; ++k) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const int sx = k * width_ + x;
        const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
        colour[i] = s.At(sx, y);
        bool is_opaque = true;
        if (mask != nullptr) {
          const TPixelSurface& m = mask->Surface();
          // A pixel is opaque only where the mask is exactly black; other colours, and places
          // outside a smaller mask, are transparent.
          is_opaque = sx < m.Width() && y < m.Height() && (m.At(sx, y) & kColorMask) == clBlack;
        }
        opaque[i] = is_opaque ? 1 : 0;
      }
    }
    AddPicture(colour, opaque);
  }
  return first;
}

void TImageList::AddPicture(const std::vector<TColor>& colour,
                            const std::vector<std::uint8_t>& opaque) {
  if (colour.size() != PictureSize() || opaque.size() != PictureSize())
    throw EInvalidOperation("TImageList: picture of the wrong size");
  TCanvas::SettleAll();            // before the vectors move
  content_ = NewPictureContent();  // the vectors may move: pictures drawn before are not these
  for (TColor c : colour) colour_.push_back(c & kColorMask);
  bool all = true;
  for (std::uint8_t o : opaque) {
    opaque_.push_back(o ? 1 : 0);
    all = all && o != 0;
  }
  all_opaque_.push_back(all);
  // Cut into runs only when a pixel is clear: an opaque picture draws by rows.
  const std::size_t first = colour_.size() - PictureSize();
  runs_.push_back(
      all ? TOpaqueRuns{}
          : TOpaqueRuns(colour_.data() + first, opaque_.data() + first, width_, height_, width_));
}

const TPropList& TImageList::Properties() const {
  static const TPropList kProps =
      Inherit(TComponent::Properties(),
              {
                  IntegerProperty<TImageList>("AllocBy", &TImageList::AllocBy,
                                              &TImageList::SetAllocBy, &TImageList::AllocByStored),
                  ColorProperty<TImageList>("BkColor", &TImageList::BkColor,
                                            &TImageList::SetBkColor, &TImageList::BkColorStored),
                  IntegerProperty<TImageList>("Height", &TImageList::Height, &TImageList::SetHeight,
                                              &TImageList::HeightStored),
                  BooleanProperty<TImageList>("Masked", &TImageList::Masked, &TImageList::SetMasked,
                                              &TImageList::MaskedStored),
                  IntegerProperty<TImageList>("Width", &TImageList::Width, &TImageList::SetWidth,
                                              &TImageList::WidthStored),
              });
  return kProps;
}

void TImageList::DefineProperties(TFiler& filer) {
  TComponent::DefineProperties(filer);
  filer.DefineBinaryProperty(
      "Bitmap", [this](TStream& s) { ReadImageListStream(*this, ReadRest(s)); },
      [this](TStream& s) {
        const std::vector<std::uint8_t> bytes = WriteImageListStream(*this);
        s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
      },
      Count() > 0);
}

}  // namespace zb

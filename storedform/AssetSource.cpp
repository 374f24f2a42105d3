// Resolving the manifest's asset sources: reading each file inside the asset
// folder, checking it with the game's readers, and framing it as stored.
#include "storedform/AssetSource.h"

#include <charconv>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/components/Classes.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpFormat.h"
#include "platform/graphics/Icon.h"
#include "platform/graphics/ImageList.h"
#include "platform/graphics/ImageListStream.h"
#include "platform/graphics/JpegImage.h"
#include "platform/services/WaveFormat.h"

namespace zb {

namespace {

namespace fs = std::filesystem;

// Turns one asset request into the bytes of a stored binary property. ResolveAssetSource looks up
// the keyword, checks that it fills the requested property and calls the matching source function.
// That function checks its arguments, reads files through ReadAssetFile, decodes them to compare
// them with the declared size or format, and returns the bytes framed for the property. Picture
// lists differ: the list is built from bitmaps and then serialized. A failed check leaves through
// Fail as an EAssetError.
struct TSize {
  int Width = 0;
  int Height = 0;
};

std::string SizeText(int w, int h) {
  return std::to_string(w) + "x" + std::to_string(h);
}

// Callers count on this not returning: ParseSize dereferences both optionals right after its
// check, and ImageListSource ends in a Fail with no return after it.
[[noreturn]] void Fail(const std::string& message) {
  throw EAssetError(message);
}

// A whole decimal number within [low, high], or nothing.
std::optional<int> ParseCount(std::string_view s, int low, int high) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Comparing `end` refuses trailing text such as "12a"; a number too large for int shows up in
  // `ec`.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty() || v < low || v > high)
    return std::nullopt;
  return v;
}

// "WxH", each side 1 to 65535.
TSize ParseSize(const std::string& s) {
  // Split at the first 'x': "200x40" gives 200 and 40, while "200x40x8" leaves "40x8" for the
  // height, which ParseCount refuses. Without an 'x' both sides stay unset and fail below.
  const std::size_t x = s.find('x');
  std::optional<int> w, h;
  if (x != std::string::npos) {
    w = ParseCount(std::string_view(s).substr(0, x), 1, 65535);
    h = ParseCount(std::string_view(s).substr(x + 1), 1, 65535);
  }
  if (!w || !h) Fail("'" + s + "' is not a picture size such as '200x40'");
  return {*w, *h};
}

void CheckSize(const std::string& file, int w, int h, const TSize& expected) {
  if (w != expected.Width || h != expected.Height)
    Fail(file + ": " + SizeText(w, h) + " pixels, expected " +
         SizeText(expected.Width, expected.Height));
}

void PutLength(std::vector<std::uint8_t>& out, std::size_t n) {
  // Lowest byte first: 300 is stored as 2C 01 00 00. The lengths passed in this code are sizes of
  // files that ReadAssetFile has already held to kMaxAssetBytes.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
}

void Append(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& bytes) {
  // Grown first, then copied: the same as an insert at the end.
  const std::size_t at = out.size();
  out.resize(at + bytes.size());
  // An empty vector may give a null data pointer, which memcpy must not get even for zero bytes.
  if (!bytes.empty()) std::memcpy(out.data() + at, bytes.data(), bytes.size());
}

void CheckArgumentCount(const TBinarySourceRequest& r, std::size_t low, std::size_t high,
                        const char* usage) {
  if (r.Arguments.size() < low || r.Arguments.size() > high)
    Fail("'" + r.Keyword + "' takes " + usage);
}

// Turns the reader's EInvalidGraphic into an EAssetError that names the file; other exceptions
// pass through.
void LoadBitmap(TBitmap& bitmap, const std::string& file, const std::vector<std::uint8_t>& bytes) {
  try {
    bitmap.LoadFromBytes(bytes);
  } catch (const EInvalidGraphic& e) {
    Fail(file + ": not a BMP file the game reads: " + e.what());
  }
}

// ---- The keywords ------------------------------------------------------------

// The value of the list's property `name`, stored before `index` in the
// record, or null when it is not stored. One stored after the pictures would be
// read after them and change the list, so it is refused.
const TStreamValue* PropertyBefore(const TComponentRecord& record, std::size_t index,
                                   const char* name) {
  const TStreamValue* found = nullptr;
  // The scan covers the whole record instead of stopping at `index`, since that is how a late
  // property is noticed. If a name is stored twice before the pictures, the last one counts. The
  // pointer returned leads into `record`, so it holds only as long as the record stays unchanged.
  for (std::size_t i = 0; i < record.Properties.size(); ++i) {
    if (!SameText(record.Properties[i].Name, name)) continue;
    if (i > index)
      Fail(std::string(name) + " must come before " + record.Properties[index].Name +
           ": read after the pictures it would change the list");
    found = &record.Properties[i].Value;
  }
  return found;
}

std::int64_t IntegerBefore(const TComponentRecord& record, std::size_t index, const char* name,
                           std::int64_t fallback) {
  const TStreamValue* v = PropertyBefore(record, index, name);
  if (v == nullptr) return fallback;
  // The fallback is for a property that is not stored; one stored with the wrong type is an error.
  if (!v->IsInteger()) Fail(std::string(name) + " of " + record.Name + " is not a number");
  return v->Int;
}

bool BooleanBefore(const TComponentRecord& record, std::size_t index, const char* name,
                   bool fallback) {
  const TStreamValue* v = PropertyBefore(record, index, name);
  if (v == nullptr) return fallback;
  if (!v->IsBoolean()) Fail(std::string(name) + " of " + record.Name + " is not True or False");
  return v->Type == vaTrue;
}

std::vector<std::uint8_t> ImageListSource(const TBinarySourceRequest& r,
                                          const TComponentRecord& record, std::size_t index,
                                          const fs::path& dir) {
  // The fallbacks are the values assumed for a list whose record does not store these properties.
  const std::int64_t width = IntegerBefore(record, index, "Width", 16);
  const std::int64_t height = IntegerBefore(record, index, "Height", 16);
  const bool masked = BooleanBefore(record, index, "Masked", true);
  // Checked while still 64 bits wide, so the casts to int below lose nothing. With the count also
  // at most 4096, the strip is at most 4096 * 4096 = 16777216 pixels wide, which fits an int.
  if (width < 1 || height < 1 || width > 4096 || height > 4096)
    Fail("picture size " + std::to_string(width) + "x" + std::to_string(height) +
         " of the list is out of range");
  // Masked decides how many files are expected, so it has to be known before the arguments are
  // read.
  if (masked && r.Arguments.size() != 3)
    Fail("'imagelist' of a masked list takes 'COLOURS.bmp' 'MASK.bmp' 'COUNT'");
  if (!masked && r.Arguments.size() != 2)
    Fail("'imagelist' of a list with Masked = False takes 'COLOURS.bmp' 'COUNT'");
  // The count comes last in both forms, with or without a mask file.
  const std::string& count_text = r.Arguments.back();
  const std::optional<int> count = ParseCount(count_text, 1, 4096);
  if (!count) Fail("'" + count_text + "' is not a picture count from 1 to 4096");

  // The pictures lie side by side in one bitmap: 5 pictures of 16x16 need a strip of exactly
  // 80x16.
  const TSize strip{static_cast<int>(width) * *count, static_cast<int>(height)};
  const std::string& colour_file = r.Arguments[0];
  TBitmap colours;
  LoadBitmap(colours, colour_file, ReadAssetFile(dir, colour_file));
  if (colours.Width() != strip.Width || colours.Height() != strip.Height)
    Fail(colour_file + ": " + SizeText(colours.Width(), colours.Height()) + " pixels, expected " +
         SizeText(strip.Width, strip.Height) + " (" + count_text + " pictures of " +
         SizeText(static_cast<int>(width), static_cast<int>(height)) + ")");

  TBitmap mask;
  if (masked) {
    const std::string& mask_file = r.Arguments[1];
    LoadBitmap(mask, mask_file, ReadAssetFile(dir, mask_file));
    CheckSize(mask_file, mask.Width(), mask.Height(), strip);
    const TPixelSurface& m = mask.Surface();
    for (int y = 0; y < m.Height(); ++y)
      for (int x = 0; x < m.Width(); ++x) {
        // Bits outside kColorMask are dropped first, so they cannot make a black or white pixel
        // fail the comparison.
        const TColor c = m.At(x, y) & kColorMask;
        if (c != clBlack && c != clWhite)
          Fail(mask_file + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) +
               ") is neither black (opaque) nor white (transparent)");
      }
  }

  TImageList list(nullptr);
  // Size and masking are set before Add, because changing them once pictures are in would change
  // the list.
  list.SetWidth(static_cast<int>(width));
  list.SetHeight(static_cast<int>(height));
  list.SetMasked(masked);
  list.Add(colours, masked ? &mask : nullptr);
  try {
    return WriteImageListStream(list);
  } catch (const Exception& e) {
    Fail(colour_file + ": " + e.what());
  }
}

std::vector<std::uint8_t> BitmapSource(const TBinarySourceRequest& r, const fs::path& dir) {
  CheckArgumentCount(r, 2, 2, "'FILE.bmp' 'WxH'");
  const TSize size = ParseSize(r.Arguments[1]);
  const std::string& file = r.Arguments[0];
  const std::vector<std::uint8_t> bytes = ReadAssetFile(dir, file);
  // Decoding serves the check alone; what gets stored is the file's own bytes, not a re-encoded
  // picture.
  try {
    const TBmpImage image = DecodeBmp(bytes);
    CheckSize(file, image.Pixels.Width(), image.Pixels.Height(), size);
  } catch (const EInvalidGraphic& e) {
    Fail(file + ": not a BMP file the game reads: " + e.what());
  }
  std::vector<std::uint8_t> out;
  // The stored form is a four-byte length followed by the file.
  PutLength(out, bytes.size());
  Append(out, bytes);
  return out;
}

std::vector<std::uint8_t> JpegSource(const TBinarySourceRequest& r, const fs::path& dir) {
  CheckArgumentCount(r, 2, 3, "'FILE.jpg' 'WxH' and optionally 'progressive'");
  const TSize size = ParseSize(r.Arguments[1]);
  const bool progressive = r.Arguments.size() == 3;
  // A third argument must be exactly this word. Given it, a baseline file is refused below;
  // without it, either kind is accepted.
  if (progressive && r.Arguments[2] != "progressive")
    Fail("'" + r.Arguments[2] + "' is not 'progressive'");
  const std::string& file = r.Arguments[0];
  const std::vector<std::uint8_t> bytes = ReadAssetFile(dir, file);
  TJPEGImage jpeg;
  try {
    jpeg.LoadFromBytes(bytes);
  } catch (const EInvalidGraphic& e) {
    Fail(file + ": not a JPEG file the game reads: " + e.what());
  }
  CheckSize(file, jpeg.Width(), jpeg.Height(), size);
  if (progressive && !jpeg.Progressive()) Fail(file + ": a baseline JPEG, expected progressive");
  // The picture's class as a short string: a length byte, then the name.
  const std::string class_name = "\x0ATJPEGImage";
  // The leading byte is 10, the number of letters in the name, so the file's first byte lands at
  // offset 15: 11 for the short string and 4 for the length.
  std::vector<std::uint8_t> out(class_name.begin(), class_name.end());
  out.reserve(out.size() + 4 + bytes.size());
  PutLength(out, bytes.size());
  Append(out, bytes);
  return out;
}

std::vector<std::uint8_t> IconSource(const TBinarySourceRequest& r, const fs::path& dir) {
  CheckArgumentCount(r, 2, 2, "'FILE.ico' 'WxH'");
  const TSize size = ParseSize(r.Arguments[1]);
  const std::string& file = r.Arguments[0];
  std::vector<std::uint8_t> bytes = ReadAssetFile(dir, file);
  TIcon icon;
  try {
    icon.LoadFromBytes(bytes);
  } catch (const EInvalidGraphic& e) {
    Fail(file + ": not an icon file the game reads: " + e.what());
  }
  CheckSize(file, icon.Width(), icon.Height(), size);
  // Icon data is stored as the bare file, with no length in front, unlike bitmaps and JPEGs.
  return bytes;
}

// "mono 16-bit 22050Hz": the channels, the sample width and the rate.
std::string FormatText(const TWaveFormat& f) {
  // A channel count other than 1 reads as stereo.
  return std::string(f.Channels == 1 ? "mono" : "stereo") + " " + std::to_string(f.BitsPerSample) +
         "-bit " + std::to_string(f.SampleRate) + "Hz";
}

std::vector<std::uint8_t> WaveSource(const TBinarySourceRequest& r, const fs::path& dir) {
  CheckArgumentCount(r, 2, 2, "'FILE.wav' and its format, such as 'mono 16-bit 22050Hz'");
  const std::string& expected = r.Arguments[1];
  std::istringstream words(expected);
  std::string channels, bits, rate, extra;
  // A missing word leaves its string empty and fails the tests below; `extra` catches a fourth
  // word.
  words >> channels >> bits >> rate >> extra;
  const bool well_formed =
      (channels == "mono" || channels == "stereo") && (bits == "8-bit" || bits == "16-bit") &&
      rate.size() > 2 && rate.ends_with("Hz") &&
      ParseCount(std::string_view(rate).substr(0, rate.size() - 2), kMinWaveRate, kMaxWaveRate) &&
      extra.empty();
  if (!well_formed) Fail("'" + expected + "' is not a sound format such as 'mono 16-bit 22050Hz'");
  const std::string& file = r.Arguments[0];
  std::vector<std::uint8_t> bytes = ReadAssetFile(dir, file);
  TWaveSound sound;
  try {
    sound = ParseWave(bytes);
  } catch (const EInvalidWave& e) {
    Fail(file + ": not a wave file the game plays: " + e.what());
  }
  const std::string actual = FormatText(sound.Format);
  // The texts must match exactly, so a rate written "022050Hz" or two spaces between words passes
  // the check above but fails here.
  if (actual != expected) Fail(file + ": " + actual + ", expected " + expected);
  // A file can parse well and still hold no sound, which is refused too.
  if (sound.Frames() == 0) Fail(file + ": no samples");
  return bytes;
}

struct TKeyword {
  const char* Name;
  const char* Property;  // the stored property it fills
};
// Each keyword may fill just the property paired with it here.
constexpr TKeyword kKeywords[] = {
    {"imagelist", "Bitmap"}, {"bitmap", "Bitmap.Data"}, {"jpeg", "Picture.Data"},
    {"icon", "Icon.Data"},   {"wave", "Wave.Data"},
};

}  // namespace

std::vector<std::uint8_t> ReadAssetFile(const fs::path& asset_dir, const std::string& name) {
  if (name.empty()) Fail("an empty file name");
  // System file calls end a name at NUL, so the file opened could differ from the name checked.
  if (name.find('\0') != std::string::npos) Fail("a file name holding a NUL character");
  const fs::path relative(name);
  // Joining a path that has a root would discard `asset_dir` or part of it.
  if (relative.has_root_path())
    Fail(name + ": an absolute file name; name asset files relative to the manifest's folder");
  // Normalizing works on the text alone: "a/../b" becomes "b" and is accepted, while "a/../../b"
  // becomes "../b", whose first element gives it away.
  const fs::path normal = relative.lexically_normal();
  if (!normal.empty() && *normal.begin() == "..")
    Fail(name + ": leaves the manifest's folder; asset files lie inside it");
  const fs::path path = asset_dir / normal;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // The error code form of status does not throw; a failed lookup also counts as not existing and
  // is reported here.
  if (!fs::exists(status)) Fail(name + ": no such file");
  if (!fs::is_regular_file(status)) Fail(name + ": not a file");
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) Fail(name + ": cannot read the file");
  // Tested before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxAssetBytes)
    Fail(name + ": " + std::to_string(size) + " bytes, more than an asset may have");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Catches a file that would not open or that shrank after it was measured. An empty file passes
  // and gives an empty vector, left for the caller's decoder to judge.
  if (!in || static_cast<std::uintmax_t>(in.gcount()) != size)
    Fail(name + ": cannot read the file");
  return bytes;
}

std::vector<std::uint8_t> ResolveAssetSource(const TBinarySourceRequest& request,
                                             const TComponentRecord& record, std::size_t index,
                                             const fs::path& asset_dir) {
  const TKeyword* keyword = nullptr;
  // Keywords match exactly, case included.
  for (const TKeyword& k : kKeywords)
    if (request.Keyword == k.Name) keyword = &k;
  if (keyword == nullptr)
    Fail("unknown asset keyword '" + request.Keyword +
         "' (known: imagelist, bitmap, jpeg, icon, wave)");
  if (request.PropertyName != keyword->Property)
    Fail("'" + request.Keyword + "' fills " + keyword->Property + ", not " + request.PropertyName);
  const std::string k = request.Keyword;
  if (k == "imagelist") return ImageListSource(request, record, index, asset_dir);
  if (k == "bitmap") return BitmapSource(request, asset_dir);
  if (k == "jpeg") return JpegSource(request, asset_dir);
  if (k == "icon") return IconSource(request, asset_dir);
  // The lookup above has refused unknown words, so what remains is "wave". A keyword added to
  // kKeywords needs its own branch here, or it would be read as a sound.
  return WaveSource(request, asset_dir);
}

}  // namespace zb

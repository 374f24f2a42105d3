// JPEG pictures decoded with libjpeg from memory: libjpeg's fatal errors and its
// warnings (a truncated or corrupt file) become EInvalidGraphic, the size is
// checked before any pixel buffer is made, and the file's bytes are kept.
#include "platform/graphics/JpegImage.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/components/Exceptions.h"

namespace zb {

namespace {

// More scans than any sensible progressive file has; a hostile file with
// thousands of tiny scans would otherwise take minutes to decode.
constexpr int kMaxJpegScans = 500;
// libjpeg's own working memory (whole-image coefficient buffers of a
// progressive file) may not grow past this.
constexpr long kMaxJpegWorkingMemory = 256L * 1024 * 1024;

// libjpeg's error manager, with the place to return to and the message of the
// failure. Its callbacks run inside libjpeg (C frames only), so the longjmp out
// of them skips no C++ destructor.
struct JpegErrors {
  jpeg_error_mgr mgr;
  jpeg_progress_mgr progress;
  std::jmp_buf back;
  char message[JMSG_LENGTH_MAX];
};

JpegErrors* ErrorsOf(j_common_ptr cinfo) {
  return reinterpret_cast<JpegErrors*>(cinfo->err);
}

[[noreturn]] void FailWithLibjpegMessage(j_common_ptr cinfo) {
  JpegErrors* e = ErrorsOf(cinfo);
  e->mgr.format_message(cinfo, e->message);
  std::longjmp(e->back, 1);
}

void OnError(j_common_ptr cinfo) {
  FailWithLibjpegMessage(cinfo);
}

// Level -1 is a warning: corrupt data or a file that ends early. libjpeg would
// go on and fill the rest with grey; we refuse the picture instead. Other
// levels are trace messages and are ignored.
void OnMessage(j_common_ptr cinfo, int level) {
  if (level < 0) FailWithLibjpegMessage(cinfo);
}

void OnProgress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxJpegScans) {
    JpegErrors* e = ErrorsOf(cinfo);
    std::snprintf(e->message, sizeof e->message, "more than %d scans", kMaxJpegScans);
    std::longjmp(e->back, 1);
  }
}

struct Decoded {
  TPixelSurface pixels;
  bool progressive = false;
  int components = 0;
};

// Decodes `file` into `out`; returns an empty string on success, else what is
// wrong. Every object with a destructor is made before setjmp and outlives it.
std::string Decode(std::span<const std::uint8_t> file, Decoded& out) {
  jpeg_decompress_struct cinfo;
  JpegErrors errors;
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = OnError;
  errors.mgr.emit_message = OnMessage;
  errors.progress.progress_monitor = OnProgress;
  errors.message[0] = '\0';
  if (setjmp(errors.back) != 0) {
    jpeg_destroy_decompress(&cinfo);
    return errors.message;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.progress = &errors.progress;
  cinfo.mem->max_memory_to_use = kMaxJpegWorkingMemory;
  jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&cinfo);
    return "no picture in the file";
  }
  const long long w = cinfo.image_width;
  const long long h = cinfo.image_height;
  if (w > kMaxJpegSide || h > kMaxJpegSide || w * h > kMaxJpegPixels) {
    jpeg_destroy_decompress(&cinfo);
    return "picture too large (" + std::to_string(w) + " x " + std::to_string(h) + ")";
  }
  if (cinfo.num_components != 1 && cinfo.num_components != 3) {
    jpeg_destroy_decompress(&cinfo);
    return "unsupported number of colour components " + std::to_string(cinfo.num_components);
  }
  out.progressive = cinfo.progressive_mode != 0;
  out.components = cinfo.num_components;
  out.pixels.Resize(static_cast<int>(w), static_cast<int>(h), clBlack);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                              cinfo.output_width * cinfo.output_components, 1);
  while (cinfo.output_scanline < cinfo.output_height) {
    const int y = static_cast<int>(cinfo.output_scanline);
    jpeg_read_scanlines(&cinfo, row, 1);
    TColor* dst = out.pixels.Row(y);
    const JSAMPLE* src = row[0];
    for (int x = 0; x < static_cast<int>(w); ++x, src += 3) dst[x] = RGB(src[0], src[1], src[2]);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return {};
}

}  // namespace

void TJPEGImage::LoadFromBytes(std::span<const std::uint8_t> file) {
  if (file.empty()) throw EInvalidGraphic("JPEG: empty file");
  Decoded d;
  const std::string error = Decode(file, d);
  if (!error.empty()) throw EInvalidGraphic("JPEG: " + error);
  file_.assign(file.begin(), file.end());
  surface_ = std::move(d.pixels);
  progressive_ = d.progressive;
  components_ = d.components;
  Changed();
}

void TJPEGImage::LoadFromStream(TStream& stream) {
  LoadFromBytes(ReadRest(stream));
}

void TJPEGImage::SaveToStream(TStream& stream) const {
  if (!file_.empty()) stream.WriteBuffer(file_.data(), static_cast<std::int64_t>(file_.size()));
}

void TJPEGImage::ReadData(TStream& stream) {
  const std::vector<std::uint8_t> bytes = ReadSizedBlock(stream);
  if (bytes.empty()) {
    Assign(nullptr);
    return;
  }
  LoadFromBytes(bytes);
}

void TJPEGImage::WriteData(TStream& stream) const {
  WriteSizedBlock(stream, file_);
}

void TJPEGImage::Assign(const TPersistent* source) {
  if (source == this) return;
  if (source == nullptr) {
    file_.clear();
    surface_.Resize(0, 0);
    progressive_ = false;
    components_ = 0;
    Changed();
    return;
  }
  if (const auto* j = dynamic_cast<const TJPEGImage*>(source)) {
    file_ = j->file_;
    surface_ = j->surface_;
    progressive_ = j->progressive_;
    components_ = j->components_;
    Changed();
    return;
  }
  TGraphic::Assign(source);
}

}  // namespace zb

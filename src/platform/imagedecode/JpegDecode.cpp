#include <csetjmp>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#include <memory>

#include "platform/imagedecode/DecodeCommon.h"
#include "platform/imagedecode/PictureRows.h"

namespace platform {

using namespace decodedetail;

namespace {

// More scans than this is a file built to take minutes; the decoder's own guard has the
// same figure.
constexpr int kMaxScans = 500;

// The library's errors, and the progress callback's stops, come back here by longjmp.
// The reason is set in a statement of its own before the jump, so no temporary is left
// undestroyed.
struct Failure {
  jpeg_error_mgr err{};
  std::jmp_buf back{};
  std::string why;
};

struct Progress {
  jpeg_progress_mgr mgr{};
  const DecodeLimits* limits = nullptr;
};

[[noreturn]] void jumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<Failure*>(info->err)->back, 1); }

[[noreturn]] void onError(j_common_ptr info) {
  char text[JMSG_LENGTH_MAX] = {};
  (*info->err->format_message)(info, text);
  // Past the working memory limit the library asks for a backing store, which it lacks.
  const bool tooBig = info->err->msg_code == JERR_NO_BACKING_STORE;
  reinterpret_cast<Failure*>(info->err)->why =
      tooBig ? std::string("JPEG needs more than the working memory limit") : std::string("JPEG: ") + text;
  jumpBack(info);
}

// Warnings (damaged data, a file cut short) are borne: what could be read is shown.
void onMessage(j_common_ptr) {}

// Called between the rows of every pass: the deadline and the scan limit are checked
// here, so a decode that runs long is abandoned where it stands.
void onProgress(j_common_ptr info) {
  auto* p = reinterpret_cast<Progress*>(info->progress);
  auto* f = reinterpret_cast<Failure*>(info->err);
  if (stopped(*p->limits)) {
    f->why = kStopped;
    jumpBack(info);
  }
  if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) {
    f->why = "JPEG: more than 500 progressive scans";
    jumpBack(info);
  }
}

// Everything of one decode, made before the library may jump back and freed after.
struct Decode {
  jpeg_decompress_struct info{};
  Failure failure;
  Progress progress;
  std::unique_ptr<PictureRows> picture;
  std::vector<unsigned char> rgb;
  std::vector<std::uint32_t> argb;
  bool created = false;
  ~Decode() {
    if (created) jpeg_destroy_decompress(&info);
  }
};

}  // namespace

DecodedPixels decodeJpeg(const std::string& bytes, const DecodeLimits& limits) {
  if (bytes.size() > limits.maxInputBytes) return failure("image data larger than the limit");
  const auto d = std::make_unique<Decode>();
  jpeg_decompress_struct& info = d->info;
  info.err = jpeg_std_error(&d->failure.err);
  d->failure.err.error_exit = onError;
  d->failure.err.output_message = onMessage;
  if (setjmp(d->failure.back)) return failure(d->failure.why);
  jpeg_create_decompress(&info);
  d->created = true;
  // The library's pools count against the working memory limit: a progressive file's
  // coefficients that would exceed it fail the decode before they are allocated.
  info.mem->max_memory_to_use = static_cast<long>(limits.maxWorkingBytes);
  d->progress.mgr.progress_monitor = onProgress;
  d->progress.limits = &limits;
  info.progress = &d->progress.mgr;
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  const int w = static_cast<int>(info.image_width), h = static_cast<int>(info.image_height);
  if (auto e = sizeError(w, h, limits); !e.empty()) return failure(e);
  if (stopped(limits)) return failure(kStopped);
  int outW = 0, outH = 0;
  fittedSize(w, h, limits, outW, outH);
  // The smallest of the library's eighths that still covers the size wanted.
  info.scale_denom = 8;
  info.scale_num = 8;
  for (unsigned m = 1; m < 8; ++m) {
    if (static_cast<long long>(w) * m >= 8LL * outW && static_cast<long long>(h) * m >= 8LL * outH) {
      info.scale_num = m;
      break;
    }
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const int sw = static_cast<int>(info.output_width), sh = static_cast<int>(info.output_height);
  d->picture = std::make_unique<PictureRows>(sw, sh, std::min(outW, sw), std::min(outH, sh));
  d->rgb.resize(static_cast<std::size_t>(sw) * 3);
  d->argb.resize(static_cast<std::size_t>(sw));
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = d->rgb.data();
    if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
    for (int x = 0; x < sw; ++x) {
      const unsigned char* p = &d->rgb[static_cast<std::size_t>(x) * 3];
      d->argb[static_cast<std::size_t>(x)] = premultiplied(p[0], p[1], p[2], 255);
    }
    d->picture->add(d->argb.data());
  }
  if (stopped(limits)) return failure(kStopped);
  jpeg_finish_decompress(&info);
  return d->picture->take();
}

}  // namespace platform

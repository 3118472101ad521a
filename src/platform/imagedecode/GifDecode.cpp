/*
 * Decodes the first image of a GIF held in memory into premultiplied pixels. Records are read in
 * stream order, remembering a transparent colour index on the way, until an image descriptor fixes
 * the sizes and the palette. Each row of indexes then becomes a screen-wide row of colours and
 * goes to PictureRows, which shrinks it if needed. Rows must reach PictureRows top to bottom, so
 * an interlaced frame is stored whole first. Errors and stops leave early with a failure.
 */
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/imagedecode/DecodeCommon.h"
#include "platform/imagedecode/PictureRows.h"

namespace platform {

using namespace decodedetail;

namespace {

struct Reader {
  const std::string* bytes;
  std::size_t pos = 0;
};

// The library's input callback: copies what is left, up to len, and moves pos on. pos never passes
// the size, so the subtraction cannot wrap; at the end of the data the count is short or 0.
int readBytes(GifFileType* gif, GifByteType* buf, int len) {
  auto* r = static_cast<Reader*>(gif->UserData);
  if (len <= 0) return 0;
  std::size_t n = std::min(static_cast<std::size_t>(len), r->bytes->size() - r->pos);
  std::memcpy(buf, r->bytes->data() + r->pos, n);
  r->pos += n;
  return static_cast<int>(n);
}

// Closes the handle on every return path of the decode; the close error is dropped because the
// result is already settled.
struct GifCloser {
  void operator()(GifFileType* g) const {
    int err = 0;
    DGifCloseFile(g, &err);
  }
};

// GifErrorString gives null for a code it doesn't know, hence the fallback text.
std::string gifError(const char* what, int code) {
  const char* text = GifErrorString(code);
  return std::string("GIF ") + what + ": " + (text ? text : "error");
}

}  // namespace

// Only the low-level reader is used: the whole-file reader keeps every frame in memory,
// which a crafted file can make enormous.
DecodedPixels decodeGif(const std::string& bytes, const DecodeLimits& limits) {
  if (bytes.size() > limits.maxInputBytes) return failure("image data larger than the limit");
  // Declared before the handle, which keeps a pointer to it, so that it is destroyed after the
  // handle.
  Reader reader{&bytes};
  int err = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, readBytes, &err));
  if (!gif) return failure(gifError("header", err));
  GifFileType* g = gif.get();
  // -1 equals no colour index, so nothing is transparent until an extension says so.
  int transparent = -1;
  while (true) {
    if (stopped(limits)) return failure(kStopped);
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(g, &type) == GIF_ERROR) return failure(gifError("record", g->Error));
    if (type == TERMINATE_RECORD_TYPE) return failure("GIF without an image");
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(g, &code, &ext) == GIF_ERROR) return failure(gifError("extension", g->Error));
      // ext[0] is the block's length and the data follows: bit 0 of ext[1] says that ext[4] holds
      // a transparent index.
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4 && (ext[1] & 1)) transparent = ext[4];
      // The remaining sub-blocks must be read up to the null one before the next record type can
      // be.
      while (ext) {
        if (stopped(limits)) return failure(kStopped);
        if (DGifGetExtensionNext(g, &ext) == GIF_ERROR) return failure(gifError("extension", g->Error));
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(g) == GIF_ERROR) return failure(gifError("frame", g->Error));
    const GifImageDesc& d = g->Image;
    // The frame's size is checked apart from the picture's below, as the row buffers depend on it.
    if (auto e = sizeError(d.Width, d.Height, limits); !e.empty()) return failure(e);
    // The picture is the logical screen, or the frame itself when the screen is empty.
    int w = g->SWidth > 0 ? g->SWidth : d.Width;
    int h = g->SHeight > 0 ? g->SHeight : d.Height;
    int left = g->SWidth > 0 ? d.Left : 0, top = g->SHeight > 0 ? d.Top : 0;
    if (auto e = sizeError(w, h, limits); !e.empty()) return failure(e);
    // The frame's own palette goes before the shared one.
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : g->SColorMap;
    if (!map || !map->Colors || map->ColorCount <= 0) return failure("GIF without a palette");

    // The frame's rows are gathered as colour indexes (a byte a pixel) when they come
    // interlaced, and go on as they come otherwise; the picture takes them top to bottom.
    const std::size_t frameBytes = static_cast<std::size_t>(d.Width) * static_cast<std::size_t>(d.Height);
    if (d.Interlace && frameBytes > limits.maxWorkingBytes)
      return failure("interlaced GIF larger than the working memory limit");
    std::vector<GifPixelType> frame(d.Interlace ? frameBytes : static_cast<std::size_t>(d.Width));
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(w));
    int outW = 0, outH = 0;
    fittedSize(w, h, limits, outW, outH);
    PictureRows picture(w, h, outW, outH);
    int next = 0;  // the next row of the picture
    // The picture's next row, with the frame's row `line` where the frame covers it.
    auto putRow = [&](const GifPixelType* line) {
      std::fill(argb.begin(), argb.end(), 0u);
      for (int x = 0; line && x < d.Width; ++x) {
        int px = left + x;
        int index = line[x];
        // Skipped pixels keep the 0 from the fill. With w = 10, left = 8 and a frame 4 wide, x = 0
        // and 1 land in columns 8 and 9, and the other two are dropped.
        if (px < 0 || px >= w || index == transparent || index >= map->ColorCount) continue;
        const GifColorType& c = map->Colors[index];
        argb[static_cast<std::size_t>(px)] = premultiplied(c.Red, c.Green, c.Blue, 255);
      }
      picture.add(argb.data());
    };
    auto frameRow = [&](int y) -> const GifPixelType* {
      const int row = y - top;
      if (row < 0 || row >= d.Height) return nullptr;
      return d.Interlace ? frame.data() + static_cast<std::size_t>(row) * d.Width : frame.data();
    };
    // Reads one frame row and returns an error text, empty on success. Rows that fall below the
    // screen are still read but not added.
    auto readRow = [&](int row) {
      if (stopped(limits)) return std::string(kStopped);
      GifPixelType* into = d.Interlace ? frame.data() + static_cast<std::size_t>(row) * d.Width : frame.data();
      if (DGifGetLine(g, into, d.Width) == GIF_ERROR) return gifError("pixels", g->Error);
      if (!d.Interlace) {
        // The rows above the frame, then this one.
        const int y = top + row;
        // With top = 3 the first frame row sends three transparent rows ahead of itself; for later
        // rows next already equals y.
        for (; next < std::min(y, h); ++next) putRow(nullptr);
        if (y == next && y < h) {
          putRow(into);
          ++next;
        }
      }
      return std::string();
    };
    if (d.Interlace) {
      // The four interlace passes in stream order. For a height of 10 they bring rows 0 and 8,
      // then 4, then 2 and 6, then the odd ones.
      const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int row = start[pass]; row < d.Height; row += step[pass])
          if (auto e = readRow(row); !e.empty()) return failure(e);
    } else {
      for (int row = 0; row < d.Height; ++row)
        if (auto e = readRow(row); !e.empty()) return failure(e);
    }
    // Interlaced, next is still 0 and the whole picture goes out here; otherwise only the rows
    // below the frame are left, all transparent.
    for (; next < h; ++next) {
      if (stopped(limits)) return failure(kStopped);
      putRow(d.Interlace ? frameRow(next) : nullptr);
    }
    return picture.take();
  }
}

}  // namespace platform

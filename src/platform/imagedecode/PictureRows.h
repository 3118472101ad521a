#pragma once
#include <cstdint>
#include <vector>

#include "platform/imagedecode/UntrustedDecode.h"

namespace platform::decodedetail {

// A decoded picture built from its rows, top to bottom, as a decoder hands them out
// (premultiplied ARGB words), shrunk on the way to outW x outH (at most the rows' own
// size) by averaging the area each result pixel covers. Only the result and two rows of
// sums are held, never the picture at its own size.
class PictureRows {
 public:
  PictureRows(int width, int height, int outW, int outH);
  void add(const std::uint32_t* row);
  // The picture, once every row has come (missing rows stay transparent).
  DecodedPixels take();

 private:
  void emit(int outRow, const std::vector<float>& sums);

  int m_w, m_h, m_outW, m_outH;
  int m_row = 0;
  DecodedPixels m_out;
  bool m_shrink;
  // Per source column: the first result column it lands in, and its share of it.
  std::vector<int> m_col;
  std::vector<float> m_share;
  std::vector<float> m_sums, m_next;  // the result row under way and the one after
};

}  // namespace platform::decodedetail

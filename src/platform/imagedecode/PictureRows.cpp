/*
 * Chooses the size a picture is reduced to and reduces it row by row by area averaging. Each
 * source pixel is shared among the result pixels it overlaps, at most two across and two down, in
 * proportion to the overlap. The weights falling on one result pixel add up to 1, so the sums need
 * no division. Two rows of sums suffice because source rows are added strictly top to bottom.
 */
#include "platform/imagedecode/PictureRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

// One scale serves both directions: 4000 x 3000 into 1000 x 1000 takes 0.25 and gives 1000 x 750.
// The clamp keeps a thin picture alive: 4000 x 2 into 100 x 100 would round to a height of 0 and
// gets 1.
void fittedSize(int w, int h, const DecodeLimits& limits, int& outW, int& outH) {
  outW = w;
  outH = h;
  const int fw = limits.fitWidth > 0 ? limits.fitWidth : w, fh = limits.fitHeight > 0 ? limits.fitHeight : h;
  if (w <= fw && h <= fh) return;
  const double scale = std::min(static_cast<double>(fw) / w, static_cast<double>(fh) / h);
  outW = std::clamp(static_cast<int>(std::lround(w * scale)), 1, w);
  outH = std::clamp(static_cast<int>(std::lround(h * scale)), 1, h);
}

namespace decodedetail {

PictureRows::PictureRows(int width, int height, int outW, int outH)
    : m_w(width), m_h(height), m_outW(outW), m_outH(outH), m_shrink(outW < width || outH < height) {
  m_out.width = outW;
  m_out.height = outH;
  m_out.argb.assign(static_cast<std::size_t>(outW) * outH, 0u);
  if (!m_shrink) return;
  // In result units a source column spans [x, x + 1) * outW / width: at most two result
  // columns, since the result is no wider.
  m_col.resize(static_cast<std::size_t>(width));
  m_share.resize(static_cast<std::size_t>(width));
  const double sx = static_cast<double>(outW) / width;
  for (int x = 0; x < width; ++x) {
    // From 3 columns to 2, column 1 spans 0.67 to 1.33: it starts in result column 0 with a share
    // of 0.33, and add() gives the other 0.33 to column 1.
    const double a = x * sx, b = (x + 1) * sx;
    const int first = std::min(static_cast<int>(a), outW - 1);
    m_col[static_cast<std::size_t>(x)] = first;
    m_share[static_cast<std::size_t>(x)] = static_cast<float>(std::min(b, first + 1.0) - a);
  }
  m_sums.assign(static_cast<std::size_t>(outW) * 4, 0.f);
  m_next.assign(m_sums.size(), 0.f);
}

void PictureRows::add(const std::uint32_t* row) {
  if (m_row >= m_h) return;
  const int y = m_row++;
  if (!m_shrink) {
    // Without shrinking both sizes are equal, so the row is copied straight to its place.
    std::memcpy(m_out.argb.data() + static_cast<std::size_t>(y) * m_w, row, static_cast<std::size_t>(m_w) * 4);
    return;
  }
  const double sy = static_cast<double>(m_outH) / m_h;
  const double a = y * sy, b = (y + 1) * sy;
  const int outRow = std::min(static_cast<int>(a), m_outH - 1);
  // The row's height in result units, split at the lower edge of outRow like the columns' shares.
  const float here = static_cast<float>(std::min(b, outRow + 1.0) - a);
  const float below = static_cast<float>(b - a) - here;
  const double sx = static_cast<double>(m_outW) / m_w;
  for (int x = 0; x < m_w; ++x) {
    const std::uint32_t p = row[x];
    const float c[4] = {static_cast<float>(p >> 24), static_cast<float>((p >> 16) & 255),
                        static_cast<float>((p >> 8) & 255), static_cast<float>(p & 255)};
    const std::size_t col = static_cast<std::size_t>(m_col[static_cast<std::size_t>(x)]);
    // What the first column doesn't take goes to the next one; the small threshold below ignores
    // rounding residue.
    const float left = m_share[static_cast<std::size_t>(x)], right = static_cast<float>(sx) - left;
    for (int k = 0; k < 4; ++k) {
      m_sums[col * 4 + k] += c[k] * left * here;
      if (below > 0) m_next[col * 4 + k] += c[k] * left * below;
      if (right > 1e-7f && col + 1 < static_cast<std::size_t>(m_outW)) {
        m_sums[(col + 1) * 4 + k] += c[k] * right * here;
        if (below > 0) m_next[(col + 1) * 4 + k] += c[k] * right * below;
      }
    }
  }
  // The result row is whole once a source row reaches past it.
  if (below > 1e-7f || y + 1 == m_h || static_cast<int>((y + 1) * sy) > outRow) {
    emit(outRow, m_sums);
    // The part already gathered for the following row becomes the current sums, and the old ones
    // are cleared for reuse.
    std::swap(m_sums, m_next);
    std::fill(m_next.begin(), m_next.end(), 0.f);
  }
}

// Rounds one row of sums, held as alpha, red, green, blue, into pixels; the clamp catches float
// sums slightly outside 0 to 255.
void PictureRows::emit(int outRow, const std::vector<float>& sums) {
  if (outRow < 0 || outRow >= m_outH) return;
  std::uint32_t* dst = m_out.argb.data() + static_cast<std::size_t>(outRow) * m_outW;
  for (int x = 0; x < m_outW; ++x) {
    auto channel = [&](int k) {
      return static_cast<std::uint32_t>(std::clamp(std::lround(sums[static_cast<std::size_t>(x) * 4 + k]), 0L, 255L));
    };
    const std::uint32_t alpha = channel(0);
    // Premultiplied: no colour above its alpha, whatever the rounding did.
    dst[x] = (alpha << 24) | (std::min(channel(1), alpha) << 16) | (std::min(channel(2), alpha) << 8) |
             std::min(channel(3), alpha);
  }
}

// Moves the result out, so it can be taken once.
DecodedPixels PictureRows::take() { return std::move(m_out); }

}  // namespace decodedetail
}  // namespace platform

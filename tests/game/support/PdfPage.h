#pragma once
// The first page of a printed PDF as the printer gets it: the page's size in points and
// where its picture is not transparent, read from the page image and its soft mask (cairo
// writes a page drawn from pixels as one deflated image with a mask).
#include <gio/gio.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace game::printtest {

struct PdfPage {
  double width = 0, height = 0;                                 // points
  double inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0;  // points from the top left
};

inline std::optional<std::string> inflate(const std::string& in) {
  GZlibDecompressor* z = g_zlib_decompressor_new(G_ZLIB_COMPRESSOR_FORMAT_ZLIB);
  std::string out;
  std::vector<char> buffer(1 << 16);
  std::size_t at = 0;
  GConverterResult r = G_CONVERTER_CONVERTED;
  while (r != G_CONVERTER_FINISHED) {
    gsize read = 0, written = 0;
    r = g_converter_convert(G_CONVERTER(z), in.data() + at, in.size() - at, buffer.data(), buffer.size(),
                            G_CONVERTER_INPUT_AT_END, &read, &written, nullptr);
    if (r == G_CONVERTER_ERROR) break;
    at += read;
    out.append(buffer.data(), written);
  }
  g_object_unref(z);
  if (r != G_CONVERTER_FINISHED) return std::nullopt;
  return out;
}

inline std::optional<PdfPage> readPdfPage(const std::string& pdf) {
  std::smatch m;
  if (!std::regex_search(pdf, m, std::regex(R"(/MediaBox \[ 0 0 ([0-9.]+) ([0-9.]+) \])"))) return std::nullopt;
  PdfPage page{std::stod(m[1]), std::stod(m[2])};
  // Every object with a stream: number -> (dictionary, stream bytes).
  std::map<int, std::pair<std::string, std::string>> streams;
  const std::regex head(R"((\d+) 0 obj\s*<<([\s\S]*?)>>\s*stream\r?\n)");
  for (std::size_t from = 0;;) {
    const std::size_t end = pdf.find("endobj", from);
    if (end == std::string::npos) break;
    const std::string object = pdf.substr(from, end - from);
    if (std::regex_search(object, m, head)) {
      const std::size_t start = static_cast<std::size_t>(m.position(0) + m.length(0));
      streams[std::stoi(m[1])] = {m[2], object.substr(start, object.find("endstream", start) - start)};
    }
    from = end + 6;
  }
  for (const auto& [number, dictAndData] : streams) {
    const std::string& dict = dictAndData.first;
    std::smatch mask, w, h;
    if (!std::regex_search(dict, mask, std::regex(R"(/SMask (\d+) 0 R)")) ||
        !std::regex_search(dict, w, std::regex(R"(/Width (\d+))")) ||
        !std::regex_search(dict, h, std::regex(R"(/Height (\d+))")))
      continue;
    const auto alpha = inflate(streams[std::stoi(mask[1])].second);
    const int width = std::stoi(w[1]), height = std::stoi(h[1]);
    if (!alpha || alpha->size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
      return std::nullopt;
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (static_cast<std::uint8_t>((*alpha)[static_cast<std::size_t>(y) * width + x]) > 8) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    const double toPoints = page.width / width;
    page.inkLeft = left * toPoints, page.inkTop = top * toPoints;
    page.inkRight = (right + 1) * toPoints, page.inkBottom = (bottom + 1) * toPoints;
    return page;
  }
  return std::nullopt;
}

}  // namespace game::printtest

// Fuzz target: the HTML subset of text fields, which reads whole web pages (the privacy
// policy). Its runs cover the text without gaps, and its own markup reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/text/HtmlText.h"

namespace {

void checkRuns(const runtime::RichText& t) {
  int at = 0;
  for (const auto& run : t.runs()) {
    if (run.begin != at || run.end < run.begin) __builtin_trap();
    at = run.end;
  }
  if (at != t.length() && !(t.runs().empty() && t.length() == 0)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 64 * 1024) return 0;
  const runtime::ResolvedFormat base;
  runtime::HtmlTextOptions options;
  options.condenseWhite = size > 0 && (data[0] & 1);
  runtime::RichText first;
  runtime::parseHtmlText(std::string(reinterpret_cast<const char*>(data), size), base, options, first);
  checkRuns(first);
  runtime::RichText again;
  runtime::parseHtmlText(runtime::toHtmlText(first), base, runtime::HtmlTextOptions{}, again);
  checkRuns(again);
  if (again.text() != first.text()) __builtin_trap();
  return 0;
}

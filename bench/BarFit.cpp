/*
 * Times the text fit of one message in the message field of the clip library's art and prints one
 * row of figures. The library is shared by the process, so the art is loaded only when the symbol
 * is not there yet. Each round makes a request with another text and times the fit alone. The
 * first five rounds are then fitted again by the slower rule and compared.
 */
#include "BarFit.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/clips/ClipLibrary.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextFit.h"

namespace bench {

namespace {

constexpr const char* kMessage =
    "By continuing to browse our website, you consent to use cookies. We use both internal and third party cookies "
    "to improve, analyze and share your informations in order to show ads and social medias tools. Click on Learn "
    "More to know your options. Learn More";

// The message with its first four characters changed, so no fit is answered from memory.
std::string variant(int i) { return std::to_string(1000 + i % 9000) + std::string(kMessage).substr(4); }

}  // namespace

void barFitFigures(int fits) {
  auto& library = runtime::ClipLibrary::instance();
  if (!library.has("McPrivacyBottomBar") &&
      !library.load(std::string(CARWASH_BENCH_DATA) + "/../../assets/art/library.json")) {
    std::printf("consent bar fit: no art\n");
    return;
  }
  auto bar = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(library.create("McPrivacyBottomBar"));
  auto field = bar ? bar->child<runtime::TextField>("txt") : nullptr;
  if (!field) {
    std::printf("consent bar fit: the art has no message field\n");
    return;
  }
  // As the bar sets it up: multiline, broken by the fit itself, bold while fitting.
  field->setMultiline(true);
  field->setWordWrap(false);
  runtime::TextFormat bold;
  bold.bold = true;
  field->setDefaultTextFormat(bold);
  std::vector<double> ms;
  int same = 0, checked = 0;
  for (int i = 0; i < fits; ++i) {
    // Built before the clock starts, so that only fitText is timed.
    const runtime::TextFitRequest request = field->fitRequest(variant(i), 3, 48);
    const auto t0 = std::chrono::steady_clock::now();
    const runtime::TextFit fit = runtime::fitText(request);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    if (i < 5) {  // the literal rule takes about a second a fit
      // The clock has stopped by now, so the slow rule does not reach the times.
      ++checked;
      same += fit == runtime::fitTextOneSizeAtATime(request);
    }
  }
  std::sort(ms.begin(), ms.end());
  // With 200 fits the median is entry 100 of the sorted times and the 99th percentile entry 198,
  // counted from 0. Needs at least one fit, since size() - 1 wraps round on an empty list.
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))]; };
  std::printf("%-44s %5s %8.3f %8.3f   same result as one size at a time: %d of %d\n",
              "consent bar: 250 characters from 48 points", "", at(0.5), at(0.99), same, checked);
}

}  // namespace bench

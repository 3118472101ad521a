// Fuzz target: the consent-zone query's answer, as the consent check reads it.
#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/privacy/ConsentAnswer.h"
#include "game/privacy/PolicyText.h"

namespace {
bool fair(const std::string& text, std::size_t maxChars) {
  return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr) &&
         game::privacy::characterCount(text) <= maxChars;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace game::privacy;
  const ConsentAnswer a = readConsentAnswer(std::string(reinterpret_cast<const char*>(data), size));
  if (a.inZone != a.problem.empty()) __builtin_trap();  // it shows the bar, or says why not
  if (!fair(a.message, kMaxMessageChars) || !fair(a.linkWords, kMaxWordsChars) || !fair(a.okayText, kMaxWordsChars) ||
      a.reportAddress.size() > kMaxAddressBytes)
    __builtin_trap();
  if (!a.inZone && !(a.message.empty() && a.linkWords.empty() && a.reportAddress.empty() && a.okayText.empty()))
    __builtin_trap();
  return 0;
}

// Fuzz target: the policy page's clean-up and cut to its body, as the viewer takes a
// fetched page.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/privacy/PolicyText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string page(reinterpret_cast<const char*>(data), size);
  const std::string cleaned = game::privacy::cleanUpPolicy(page);
  if (cleaned.size() > page.size()) __builtin_trap();
  // The kept first occurrences give what the literal passes give (slow: small pages only).
  if (size <= 8192 && cleaned != game::privacy::cleanUpPolicyLiterally(page)) __builtin_trap();
  const std::string cut = game::privacy::cutToBody(cleaned);
  if (cleaned.find(cut) == std::string::npos) __builtin_trap();
  if (cleaned.find("<body>") != std::string::npos && cut.rfind("<body>", 0) != 0) __builtin_trap();
  (void)game::privacy::isUsablePolicy(cut);
  return 0;
}

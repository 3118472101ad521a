// Fuzz target: the promotion labels' language resources.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "game/promo/localization/LocalizationDictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The parser's reports go to trace output (stdout); the fuzzer need not print them.
  static std::ostringstream nowhere;
  static std::streambuf* const quiet = std::cout.rdbuf(nowhere.rdbuf());
  (void)quiet;
  nowhere.str({});
  game::LocalizationDictionary dic;
  dic.parseAndFillDic(std::string(reinterpret_cast<const char*>(data), size));
  (void)dic.getTxt("IDS_TR_MORE_GAMES");
  return 0;
}

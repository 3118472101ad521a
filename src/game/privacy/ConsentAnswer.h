#pragma once
#include <string>
#include <vector>

#include "runtime/core/JsonDepth.h"

namespace game::privacy {

// The consent-zone query's answer: a JSON object whose `ans` says whether the device is
// in a zone that needs consent, with the texts of the consent bar.
struct ConsentAnswer {
  bool inZone = false;               // `ans` given and not false, 0 or empty
  std::string message;               // `text_msg`; empty: the bar keeps its own
  std::string linkWords;             // `learn_more_msg`; empty: the bar keeps its own
  std::string reportAddress;         // `learn_more_link`; empty: no report
  std::string okayText;              // `okay_button_msg`; empty: "Okay"
  std::string problem;               // why the answer shows no bar ("not JSON", ...), empty when it may
  std::vector<std::string> refused;  // texts left out, each with why
};

// Longest texts the bar takes from an answer, in characters; a longer one is left out
// (and the bar's own text stays), so that no answer can make the fitting slow.
inline constexpr std::size_t kMaxMessageChars = 500;
inline constexpr std::size_t kMaxWordsChars = 40;
inline constexpr std::size_t kMaxAddressBytes = 2048;
inline constexpr int kMaxAnswerDepth = runtime::kMaxOutsideJsonDepth;
inline constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

ConsentAnswer readConsentAnswer(const std::string& text);

}  // namespace game::privacy

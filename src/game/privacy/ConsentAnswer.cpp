/*
 * Turns the consent-zone reply's bytes into a ConsentAnswer. Checks run in order, JSON within the
 * depth limit, then an object, then `ans`, and the first to fail sets `problem` and returns with
 * `inZone` false and the texts empty. After a yes the four texts are read one by one; one over its
 * limit stays empty and is named in `refused`, and the others are still taken.
 */
#include "game/privacy/ConsentAnswer.h"

#include "game/privacy/PolicyText.h"
#include "runtime/core/JsonDepth.h"

namespace game::privacy {

namespace {

using nlohmann::json;

// `ans` counts as no when it is missing, null, false, 0 or empty.
bool yes(const json& answer) {
  auto it = answer.find("ans");
  if (it == answer.end() || it->is_null()) return false;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_number()) return it->get<double>() != 0;
  if (it->is_string()) return !it->get_ref<const std::string&>().empty();
  return true;
}

// A text field of the answer; anything but a text is treated as not given.
std::string text(const json& answer, const char* name, std::size_t maxChars, std::size_t maxBytes,
                 std::vector<std::string>& refused) {
  auto it = answer.find(name);
  if (it == answer.end() || !it->is_string()) return {};
  const std::string& value = it->get_ref<const std::string&>();
  if (characterCount(value) > maxChars || value.size() > maxBytes) {
    refused.push_back(std::string(name) + " is too long (" + std::to_string(value.size()) + " bytes)");
    return {};
  }
  return value;
}

}  // namespace

ConsentAnswer readConsentAnswer(const std::string& bytes) {
  ConsentAnswer out;
  std::string problem;
  auto answer = runtime::parseJsonWithin(bytes, kMaxAnswerDepth, problem);
  if (!answer) {
    out.problem = problem;
    return out;
  }
  if (!answer->is_object()) {
    out.problem = "not an object";
    return out;
  }
  if (!yes(*answer)) {
    out.problem = "ans is false";
    return out;
  }
  out.inZone = true;
  // UTF-8 needs at most four bytes a character, so 500 characters fit in 4 * 500 = 2000 bytes and
  // valid text is never refused by the byte limit alone. That limit stops long runs of
  // continuation bytes, which characterCount does not count.
  out.message = text(*answer, "text_msg", kMaxMessageChars, 4 * kMaxMessageChars, out.refused);
  out.linkWords = text(*answer, "learn_more_msg", kMaxWordsChars, 4 * kMaxWordsChars, out.refused);
  out.reportAddress = text(*answer, "learn_more_link", kMaxAddressBytes, kMaxAddressBytes, out.refused);
  out.okayText = text(*answer, "okay_button_msg", kMaxWordsChars, 4 * kMaxWordsChars, out.refused);
  return out;
}

}  // namespace game::privacy

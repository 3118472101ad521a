#pragma once
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace promoserver {

// The privacy pages and the consent bar's texts, each in the languages the server has,
// English always among them.
struct PrivacyTexts {
  std::map<std::string, std::string> policies;     // language: the policy page's HTML
  std::map<std::string, nlohmann::json> consents;  // language: text_msg, learn_more_msg, okay_button_msg
  // Reads privacy.mobile.html (English), privacy.mobile.LANG.html and consent.json of a
  // folder; false with `error` set when English is missing or a file cannot be read.
  bool load(const std::string& dataDir, std::string& error);
};

// The language to answer a request in: of the languages its Accept-Language header names,
// in the client's order of preference (q values, then their order), the first that
// `available` holds, by its whole tag or by its language without the region ("pt-BR" is
// answered in "pt"); `fallback` when none is, or the header names none.
std::string answerLanguage(const std::string& acceptLanguage, const std::vector<std::string>& available,
                           const std::string& fallback = "en");

template <class Value>
std::vector<std::string> languagesOf(const std::map<std::string, Value>& byLanguage) {
  std::vector<std::string> out;
  for (const auto& entry : byLanguage) out.push_back(entry.first);
  return out;
}

}  // namespace promoserver

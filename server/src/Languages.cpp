/*
 * Chooses the language of an answer from the client's header and loads the texts to choose from.
 * PrivacyTexts::load fills both maps once from a folder, with the language code as key;
 * answerLanguage then ranks the header's tags and returns one of the keys it was given, or the
 * fallback.
 */
#include "Languages.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace promoserver {

namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string trim(const std::string& s) {
  const std::size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

bool readWhole(const std::filesystem::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  out = text.str();
  // An empty file sets the fail bit on text, not on in, so it counts as read.
  return static_cast<bool>(in) || in.eof();
}

}  // namespace

std::string answerLanguage(const std::string& acceptLanguage, const std::vector<std::string>& available,
                           const std::string& fallback) {
  struct Wanted {
    std::string tag;
    double q;
  };
  std::vector<Wanted> wanted;
  std::stringstream items(acceptLanguage);
  for (std::string item; std::getline(items, item, ',');) {
    const std::size_t semi = item.find(';');
    const std::string tag = lower(trim(item.substr(0, semi)));
    double q = 1;
    if (semi != std::string::npos) {
      const std::string param = trim(item.substr(semi + 1));
      // A q value without digits parses as 0, which drops the language below.
      if (param.rfind("q=", 0) == 0) q = std::strtod(param.c_str() + 2, nullptr);
    }
    if (!tag.empty() && q > 0) wanted.push_back({tag, q});
  }
  // The sort must be stable to keep the client's order among equals: "de;q=0.5, fr, en;q=0.5"
  // becomes fr, de, en.
  std::stable_sort(wanted.begin(), wanted.end(), [](const Wanted& a, const Wanted& b) { return a.q > b.q; });
  auto has = [&](const std::string& tag) {
    for (const std::string& a : available)
      if (lower(a) == tag) return a;
    return std::string();
  };
  for (const Wanted& w : wanted) {
    if (w.tag == "*") return fallback;
    if (auto whole = has(w.tag); !whole.empty()) return whole;
    // Cuts at the first hyphen, so "zh-hant-tw" is looked up as "zh".
    if (auto language = has(w.tag.substr(0, w.tag.find('-'))); !language.empty()) return language;
  }
  return fallback;
}

bool PrivacyTexts::load(const std::string& dataDir, std::string& error) {
  namespace fs = std::filesystem;
  const fs::path dir(dataDir);
  std::string page;
  if (!readWhole(dir / "privacy.mobile.html", page)) {
    error = "cannot read " + (dir / "privacy.mobile.html").string();
    return false;
  }
  policies["en"] = page;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    const std::string prefix = "privacy.mobile.", suffix = ".html";
    // "privacy.mobile.html" has 19 characters, while prefix and suffix need 20 together, so the
    // English page read above is skipped here.
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const std::string language = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (!readWhole(entry.path(), page)) {
      error = "cannot read " + entry.path().string();
      return false;
    }
    policies[language] = page;
  }
  std::string consentText;
  if (!readWhole(dir / "consent.json", consentText)) {
    error = "cannot read " + (dir / "consent.json").string();
    return false;
  }
  // With exceptions off, broken JSON gives a discarded value, which is no object and fails the
  // next test.
  const auto all = nlohmann::json::parse(consentText, nullptr, false);
  if (!all.is_object() || !all.contains("en")) {
    error = (dir / "consent.json").string() + " is no object of languages with \"en\"";
    return false;
  }
  for (const auto& [language, texts] : all.items()) {
    for (const char* field : {"text_msg", "learn_more_msg", "okay_button_msg"}) {
      if (!texts.is_object() || !texts.contains(field) || !texts[field].is_string()) {
        error = (dir / "consent.json").string() + ": \"" + language + "\" has no text " + field;
        // The maps may be partly filled by now, so they count only after a true result.
        return false;
      }
    }
    consents[language] = texts;
  }
  return true;
}

}  // namespace promoserver

/*
 * Feeds a fixed table of languages into the localization base class and holds the one object built
 * from it. The first INS() call runs the constructor, which registers each built-in resource, lets
 * the base choose and parse one, and then loads the English reserve. Later calls return the same
 * object until reset() destroys it.
 */
#include "game/promo/localization/LocQUORVEL.h"

#include <memory>

namespace game {

namespace promo_texts {
std::string_view languageResource(std::string_view name);
}

namespace {

struct Registration {
  const char* resource;
  const char* iconLabel;
  const char* shortCode;
  const char* longName;
};

// The order decides the choice, because chooseLanguage searches from the end and falls back to
// position 0. AR stands at es_ar (position 4) and at ar (position 18), so it picks ar; EN likewise
// picks en_uk, while no match at all gives en_us.
constexpr Registration kLanguages[] = {
    {"LocQUORVEL_EN", "en_us", "EN", "english"},   {"LocQUORVEL_UK", "en_uk", "EN", "english"},
    {"LocQUORVEL_RU", "ru", "RU", "русский"},      {"LocQUORVEL_FR", "fr", "FR", "français"},
    {"LocQUORVEL_AR", "es_ar", "AR", "español"},   {"LocQUORVEL_MX", "es_mx", "MX", "español"},
    {"LocQUORVEL_BR", "br", "BR", "português"},    {"LocQUORVEL_PT", "pt", "PT", "português"},
    {"LocQUORVEL_NL", "nl", "NL", "nederlands"},   {"LocQUORVEL_ZH", "zh", "ZH", "中文"},
    {"LocQUORVEL_DE", "de", "DE", "deutsch"},      {"LocQUORVEL_ES", "es", "ES", "español"},
    {"LocQUORVEL_IT", "it", "IT", "italiano"},     {"LocQUORVEL_JA", "ja", "JA", "日本語"},
    {"LocQUORVEL_PL", "pl", "PL", "język polsk"},  {"LocQUORVEL_SV", "sv", "SV", "svenska"},
    {"LocQUORVEL_TR", "tr", "TR", "türkçe"},       {"LocQUORVEL_KO", "ko", "KO", "한국어"},
    {"LocQUORVEL_ARA", "ar", "AR", "العربية"},     {"LocQUORVEL_MS", "ms", "MS", "bahasa Melayu"},
    {"LocQUORVEL_TH", "th", "TH", "ไทย"},          {"LocQUORVEL_DA", "da", "DA", "dansk"},
    {"LocQUORVEL_FI", "fi", "FI", "suomi"},        {"LocQUORVEL_HU", "hu", "HU", "magyar"},
    {"LocQUORVEL_NB", "nb", "NB", "norsk bokmål"}, {"LocQUORVEL_HI", "hi", "HI", "हिन्दी, हिंदी"},
    {"LocQUORVEL_CS", "cs", "CS", "čeština"},
};

std::unique_ptr<LocQUORVEL>& single() {
  static std::unique_ptr<LocQUORVEL> instance;
  return instance;
}

}  // namespace

std::string_view LocQUORVEL::resource(std::string_view name) { return promo_texts::languageResource(name); }

std::vector<LocLanguage> LocQUORVEL::registrations() {
  std::vector<LocLanguage> out;
  for (const auto& l : kLanguages)
    out.push_back({std::string(resource(l.resource)), l.iconLabel, l.shortCode, l.longName});
  return out;
}

LocQUORVEL::LocQUORVEL() {
  for (const auto& l : registrations()) addLanguage(l.strFile, l.iconLabel, l.short_, l.long_);
  loadCookiesOrUseOSlangOrSetDefault();
  // Parsing another language clears only the main texts, so the reserve is set once and outlives
  // later changes.
  setReserveDictionary(std::string(resource("LocQUORVEL_EN")));
}

LocQUORVEL& LocQUORVEL::INS() {
  auto& s = single();
  if (!s) s.reset(new LocQUORVEL());
  return *s;
}

// A reference obtained from INS() earlier dangles after this.
void LocQUORVEL::reset() { single().reset(); }

}  // namespace game

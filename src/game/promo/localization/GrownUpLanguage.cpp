/*
 * Picks the language for the grown-ups' texts and fills a set of words in it. choose takes the
 * stored language and the device's languages, lets the catalogue's own rule pick among its
 * registrations, and goes from the picked label to a row here, whose table wordsOf reads. The
 * result becomes the current words for the whole program. The label joins the two lists, so it
 * must be spelled alike in both.
 */
#include "game/promo/localization/GrownUpLanguage.h"

#include <array>

#include "game/promo/localization/LocQUORVEL.h"
#include "platform/device/Device.h"
#include "platform/store/LocalStore.h"
#include "runtime/trace/Trace.h"

namespace game {

namespace grown_up_texts {
std::string_view table(std::string_view name);
}

namespace {

using Words = platform::GrownUpWords;

// In the labels' order of registration.
constexpr GrownUpLanguage::Row kRows[] = {
    {"en_us", "en-US", "GrownUp_en"}, {"en_uk", "en-GB", "GrownUp_en"},     {"ru", "ru", "GrownUp_ru"},
    {"fr", "fr", "GrownUp_fr"},       {"es_ar", "es-AR", "GrownUp_es-419"}, {"es_mx", "es-MX", "GrownUp_es-419"},
    {"br", "pt-BR", "GrownUp_pt-BR"}, {"pt", "pt-PT", "GrownUp_pt"},        {"nl", "nl", "GrownUp_nl"},
    {"zh", "zh-CN", "GrownUp_zh"},    {"de", "de", "GrownUp_de"},           {"es", "es-ES", "GrownUp_es"},
    {"it", "it", "GrownUp_it"},       {"ja", "ja", "GrownUp_ja"},           {"pl", "pl", "GrownUp_pl"},
    {"sv", "sv", "GrownUp_sv"},       {"tr", "tr", "GrownUp_tr"},           {"ko", "ko", "GrownUp_ko"},
    {"ar", "ar", "GrownUp_ar"},       {"ms", "ms", "GrownUp_ms"},           {"th", "th", "GrownUp_th"},
    {"da", "da", "GrownUp_da"},       {"fi", "fi", "GrownUp_fi"},           {"hu", "hu", "GrownUp_hu"},
    {"nb", "nb", "GrownUp_nb"},       {"hi", "hi", "GrownUp_hi"},           {"cs", "cs", "GrownUp_cs"},
};

// Pairs a text key with the member it fills, so wordsOf needs one loop and no code per text.
struct Field {
  const char* key;
  std::string Words::*member;
};

constexpr Field kFields[] = {
    {"WINDOW_TITLE", &Words::windowTitle},
    {"ADULT_ASK", &Words::checkAsk},
    {"ADULT_WAIT", &Words::checkWait},
    {"AD_BADGE", &Words::adBadge},
    {"AD_INSTALL", &Words::adInstall},
    {"STORE_RATE", &Words::storeRate},
    {"RATE_TITLE", &Words::rateTitle},
    {"RATE_MESSAGE", &Words::rateMessage},
    {"RATE_NOW", &Words::rateNow},
    {"RATE_LATER", &Words::rateLater},
    {"RATE_NEVER", &Words::rateNever},
    {"CONSENT_MESSAGE", &Words::consentMessage},
    {"CONSENT_LINK", &Words::consentLink},
    {"CONSENT_OKAY", &Words::consentOkay},
    {"POLICY_CONNECT", &Words::policyConnect},
    {"PRIVACY_LINK", &Words::privacyLink},
};

// Built from kFields at compile time, so the keys given out match the ones filled, in the same
// order; a new text needs just one new entry there.
constexpr auto kKeys = [] {
  std::array<const char*, std::size(kFields)> keys{};
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = kFields[i].key;
  return keys;
}();

}  // namespace

std::span<const GrownUpLanguage::Row> GrownUpLanguage::rows() { return kRows; }
std::span<const char* const> GrownUpLanguage::keys() { return kKeys; }
std::string_view GrownUpLanguage::table(std::string_view name) { return grown_up_texts::table(name); }

// Labels must match exactly; an unknown one gets the first row, en_us, so that row must stay
// first. "br" gives the tag pt-BR with its own table, while es_ar and es_mx differ in tag but
// share one.
const GrownUpLanguage::Row& GrownUpLanguage::rowOf(std::string_view iconLabel) {
  for (const Row& row : kRows)
    if (iconLabel == row.iconLabel) return row;
  return kRows[0];
}

platform::GrownUpWords GrownUpLanguage::wordsOf(const Row& row) {
  LocalizationDictionary dictionary;
  dictionary.parseAndFillDic(std::string(table(row.table)));
  // The first row's English table is the reserve for every language, a second reason for its
  // place.
  dictionary.setReserveDictionary(std::string(table(kRows[0].table)));
  Words words;
  // The tag comes from the row, not the table, so en_uk reports en-GB although its texts are those
  // of en_us.
  words.language = row.tag;
  for (const Field& f : kFields) words.*f.member = dictionary.getTxt(f.key);
  return words;
}

// Returns a reference to the shared current words, not a private copy. wordsOf alone leaves those
// untouched.
const platform::GrownUpWords& GrownUpLanguage::choose() {
  const auto stored = platform::LocalStore::open(LocalizationQuorvel::kStoreName)->get(LocalizationQuorvel::kStoreKey);
  const auto languages = LocQUORVEL::registrations();
  // A stored value that is not a string counts as no choice and goes in as empty text. The result
  // is an index into this same list of registrations.
  const std::size_t chosen = LocalizationQuorvel::chooseLanguage(
      languages, stored.is_string() ? stored.get<std::string>() : "", platform::Device::languages());
  const Row& row = rowOf(languages[chosen].iconLabel);
  runtime::trace(std::string("[words] grown-ups' words in ") + row.tag);
  Words::use(wordsOf(row));
  return Words::current();
}

}  // namespace game

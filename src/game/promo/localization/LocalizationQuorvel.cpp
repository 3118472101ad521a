/*
 * Chooses the language of the labels, draws texts into fields and refits them when the language
 * changes. locText looks a key up, applies the case mode and hands the result to writeInArea,
 * which fits and writes it. Each can store a field's layout at its first call, so that later draws
 * start from the original centre and size and not from a field already shrunk or moved.
 */
#include "game/promo/localization/LocalizationQuorvel.h"

#include <glib.h>

#include <algorithm>
#include <cmath>

#include "game/webgame/utils/FieldMeasures.h"
#include "platform/device/Device.h"
#include "platform/store/LocalStore.h"
#include "runtime/trace/Trace.h"

namespace game {

using runtime::TextField;
using runtime::TextFieldPtr;

namespace {

// A blank put in front makes the first letter count as following one, and is cut off at the end.
// "new games" becomes "New Games" with everyWord and "New games" without. The text must be valid
// UTF-8, which applyCase checks first.
std::string upperFirstAfterBlank(const std::string& text, bool everyWord) {
  std::string padded = " " + text, out;
  bool afterBlank = false, done = false;
  for (const char* p = padded.c_str(); *p; p = g_utf8_next_char(p)) {
    gunichar c = g_utf8_get_char(p);
    if (afterBlank && c != ' ' && !done) {
      c = g_unichar_toupper(c);
      if (!everyWord) done = true;
    }
    afterBlank = c == ' ';
    char buf[6];
    out.append(buf, g_unichar_to_utf8(c, buf));
  }
  return out.substr(1);
}

}  // namespace

LocalizationQuorvel::LocalizationQuorvel() { runtime::trace("[LocalizationQuorvel v1.73]"); }

// Points added to the fitted size: a fit of 20 becomes 18 for SV and 19 for FR or PL.
int LocalizationQuorvel::sizeAdjustment(const std::string& code) {
  if (code == "SV") return -2;
  if (code == "FR" || code == "PL") return -1;
  return 0;
}

void LocalizationQuorvel::addLanguage(const std::string& resource, const std::string& iconLabel,
                                      const std::string& shortCode, const std::string& longName) {
  // The current language is found again by its place; adding moves the storage.
  const std::ptrdiff_t at = m_current ? m_current - m_languages.data() : -1;
  m_languages.push_back({resource, iconLabel, shortCode, longName});
  if (at >= 0) m_current = &m_languages[static_cast<std::size_t>(at)];
}

std::string LocalizationQuorvel::applyCase(const std::string& text, const std::string& caseMode) {
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
  auto glibText = [](gchar* s) {
    std::string out = s ? s : "";
    g_free(s);
    return out;
  };
  if (caseMode == CASE_UP) return glibText(g_utf8_strup(text.data(), static_cast<gssize>(text.size())));
  if (caseMode == CASE_LOW) return glibText(g_utf8_strdown(text.data(), static_cast<gssize>(text.size())));
  if (caseMode == CASE_UP_FIRST_ALL) return upperFirstAfterBlank(text, true);
  if (caseMode == CASE_UP_FIRST) return upperFirstAfterBlank(text, false);
  return text;
}

std::size_t LocalizationQuorvel::chooseLanguage(const std::vector<LocLanguage>& languages, const std::string& stored,
                                                const std::vector<std::string>& userLanguages) {
  // A code counts by its first two letters in upper case; of two languages with the same
  // code the later registered is chosen.
  auto find = [&](std::string code) -> std::optional<std::size_t> {
    if (code.size() > 2) code.resize(2);
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (std::size_t i = languages.size(); i-- > 0;)
      if (languages[i].short_ == code) return i;
    return std::nullopt;
  };
  // A stored code that matches nothing gives position 0 without asking the user's languages.
  if (!stored.empty()) return find(stored).value_or(0);
  // With LocQUORVEL's table "pt-BR" is cut to PT and picks pt, not br, whose code is BR.
  for (const std::string& user : userLanguages)
    if (auto found = find(user)) return *found;
  return 0;
}

void LocalizationQuorvel::loadCookiesOrUseOSlangOrSetDefault() {
  if (m_languages.empty()) return;
  auto store = platform::LocalStore::open(kStoreName);
  const nlohmann::json stored = store->get(kStoreKey);
  const std::string code = stored.is_string() ? stored.get<std::string>() : "";
  const LocLanguage* chosen = &m_languages[chooseLanguage(m_languages, code, platform::Device::languages())];
  m_current = chosen;
  // A failed write keeps the choice for this run; the next start chooses again.
  (void)store->set(kStoreKey, chosen->short_);
  // The new texts and m_current must both be in place before the redraw: locText reads the texts
  // through getTxt and does nothing without a current language.
  parseAndFillDic(chosen->strFile);
  languageChanged();
}

// An expired entry locks to null and so never matches a live field, even one at a reused address.
// The returned pointer holds only until the list grows.
template <class Entry>
Entry* LocalizationQuorvel::find(std::vector<Entry>& list, const TextField* field) {
  for (auto& e : list)
    if (e.field.lock().get() == field) return &e;
  return nullptr;
}

// Puts the middle of the text 2 above the centre: with centre 100, text height 40 and a factor of
// 1, y is -2 + 100 - 20 = 78.
void LocalizationQuorvel::recentre(TextField& field, int centre) {
  field.setY(-2 + centre - field.textHeight() * aspectOnScreen(field) / 2);
}

void LocalizationQuorvel::locText(const TextFieldPtr& field, const std::string& key, int lineLimit, bool remember,
                                  const std::string& caseMode, bool recenter) {
  if (!m_current || !field) return;
  KeyEntry use{field, key, 0, lineLimit, caseMode, wholeSize(*field) + 1, recenter, true};
  KeyEntry* stored = find(m_keyList, field.get());
  if (!stored) {
    m_keyList.push_back(KeyEntry{field, "", 0, 1, CASE_NO, 12, true, false});
    stored = &m_keyList.back();
  } else {
    remember = false;
  }
  if (remember) {
    // Measured before the text is written, because the recentring below moves the field.
    use.centre = static_cast<int>(field->y() + field->height() / 2);
    use.lineLimit = std::clamp(lineLimit, 1, 999);
    *stored = use;
  } else if (stored->hasParams) {
    use = *stored;  // a field keeps the key and the layout of its first call
  }
  std::string text = getTxt(use.key);
  // A key with no text in either dictionary shows as its own name between marks instead of a blank
  // field.
  if (text.empty()) text = "!!!" + use.key + "!!!";
  // Recentring is left to the next line. fromKey adds no entry to m_areaList, whose stored text
  // would be redrawn in the old language after a change.
  writeInArea(field, applyCase(text, use.caseMode), use.lineLimit, use.baseSize, false, false, true);
  if (use.recenter) recentre(*field, use.centre);
}

void LocalizationQuorvel::writeInArea(const TextFieldPtr& field, const std::string& text, int lineLimit, int startSize,
                                      bool recenter, bool remember, bool fromKey) {
  if (!field) return;
  runtime::TextFormat bold;
  bold.bold = true;
  field->setDefaultTextFormat(bold);
  field->setTextFormat(bold);
  // The centre loses its fractions: y 10.1 and height 27.9 give 10.1 + 13.5 = 23.6, kept as 23.
  AreaEntry use{field,
                text,
                static_cast<int>(field->y() + static_cast<int>(field->height()) / 2.0),
                lineLimit,
                startSize == -1 ? wholeSize(*field) : startSize,
                recenter,
                true};
  AreaEntry* stored = find(m_areaList, field.get());
  if (!stored && !fromKey) {
    m_areaList.push_back(AreaEntry{field, "", 0, 1, 12, true, false});
    stored = &m_areaList.back();
  } else {
    remember = false;
  }
  if (!remember && stored && stored->hasParams) {
    use.centre = stored->centre;
    use.lineLimit = stored->lineLimit;
    use.startSize = stored->startSize;
    use.recenter = stored->recenter;
  }
  runtime::TextFit fit = runtime::fitText(field->fitRequest(text, use.lineLimit, use.startSize, widenFactor(*field)));
  // Without a current language the fit stays as it is, so direct writing works before one is
  // chosen.
  fit.size += m_current ? sizeAdjustment(m_current->short_) : 0;
  field->applyFit(fit);
  if (remember) {
    use.lineLimit = std::clamp(use.lineLimit, 1, 999);
    use.text = field->text();
    *stored = use;
  }
  if (use.recenter) recentre(*field, use.centre);
}

void LocalizationQuorvel::languageChanged() {
  std::erase_if(m_keyList, [](const KeyEntry& e) { return e.field.expired(); });
  for (std::size_t i = m_keyList.size(); i-- > 0;) {
    // The key is a reference into m_keyList; locText finds the field there and so adds no entry
    // that would move the storage.
    if (auto field = m_keyList[i].field.lock()) locText(field, m_keyList[i].key, 1, false);
  }
  redrawAreas();
}

void LocalizationQuorvel::redrawAreas() {
  std::erase_if(m_areaList, [](const AreaEntry& e) { return e.field.expired(); });
  for (std::size_t i = m_areaList.size(); i-- > 0;) {
    if (auto field = m_areaList[i].field.lock()) {
      const AreaEntry e = m_areaList[i];
      // The text stays the same but is fitted again, since the size adjustment depends on the
      // language. An entry without a layout holds an empty text, which would blank the field.
      if (e.hasParams) writeInArea(field, e.text, e.lineLimit, e.startSize, e.recenter, false);
    }
  }
}

}  // namespace game

#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/promo/localization/LocLanguage.h"
#include "game/promo/localization/LocalizationDictionary.h"
#include "runtime/text/TextField.h"

namespace game {

// The languages of the promotion labels, the stored choice among them, case modes, and
// fitting texts into their fields (shrinking a point at a time and wrapping at blanks).
// Fields localized by key and fields fitted directly are remembered (weakly), so that a
// change of language redraws them all.
class LocalizationQuorvel : public LocalizationDictionary {
 public:
  static constexpr const char* CASE_UP = "caseUp";
  static constexpr const char* CASE_LOW = "caseLow";
  static constexpr const char* CASE_NO = "caseNo";
  static constexpr const char* CASE_UP_FIRST_ALL = "caseUpFirstAll";
  static constexpr const char* CASE_UP_FIRST = "caseUpFirst";
  static constexpr const char* kStoreName = "localization";
  static constexpr const char* kStoreKey = "loc";

  LocalizationQuorvel();

  // Chooses the language (chooseLanguage of the stored code and the user's languages),
  // stores its code, parses its resource and redraws every remembered field.
  void loadCookiesOrUseOSlangOrSetDefault();
  // The position in `languages` that a stored code and the user's languages (most wanted
  // first, platform::Device::languages()) choose: the stored code when there is one, else
  // the first of the user's languages that one of them speaks, each by its first two
  // letters in upper case, the later registered of two with the same code; the first
  // registered when nothing matches. Every table of words in these languages chooses
  // through here.
  static std::size_t chooseLanguage(const std::vector<LocLanguage>& languages, const std::string& stored,
                                    const std::vector<std::string>& userLanguages);
  void locText(const runtime::TextFieldPtr& field, const std::string& key, int lineLimit = 3, bool remember = true,
               const std::string& caseMode = CASE_NO, bool recenter = true);
  void writeInArea(const runtime::TextFieldPtr& field, const std::string& text, int lineLimit = 1, int startSize = -1,
                   bool recenter = true, bool remember = true, bool fromKey = false);
  void languageChanged();
  void redrawAreas();

  const LocLanguage* current() const { return m_current; }
  const std::vector<LocLanguage>& languages() const { return m_languages; }
  static std::string applyCase(const std::string& text, const std::string& caseMode);
  static int sizeAdjustment(const std::string& code);

 protected:
  void addLanguage(const std::string& resource, const std::string& iconLabel, const std::string& shortCode,
                   const std::string& longName);

 private:
  struct KeyEntry {
    std::weak_ptr<runtime::TextField> field;
    std::string key;
    int centre = 0;
    int lineLimit = 1;
    std::string caseMode;
    int baseSize = 12;
    bool recenter = true;
    bool hasParams = false;
  };
  struct AreaEntry {
    std::weak_ptr<runtime::TextField> field;
    std::string text;
    int centre = 0;
    int lineLimit = 1;
    int startSize = 12;
    bool recenter = true;
    bool hasParams = false;
  };
  template <class Entry>
  static Entry* find(std::vector<Entry>& list, const runtime::TextField* field);
  static void recentre(runtime::TextField& field, int centre);

  std::vector<LocLanguage> m_languages;
  const LocLanguage* m_current = nullptr;
  std::vector<KeyEntry> m_keyList;
  std::vector<AreaEntry> m_areaList;
};

}  // namespace game

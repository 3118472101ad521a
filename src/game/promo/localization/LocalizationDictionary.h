#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace game {

// Keys to texts, parsed from a language resource: UTF-8 with a byte-order mark, lines
// ending in CR LF, `KEY=value` entries, "/" or blank-led comment lines, lines of 4
// characters or fewer ignored, a backslash in a value standing for a line break.
// Missing keys fall back to a reserve dictionary when there is one.
class LocalizationDictionary {
 public:
  virtual ~LocalizationDictionary() = default;

  // The key's text; a missing or empty one is reported and taken from the reserve.
  std::string getTxt(const std::string& key) const;
  std::size_t size() const { return m_texts.size(); }
  // The key's own text, or none when it is missing or empty: no report, no reserve.
  std::optional<std::string> ownText(const std::string& key) const;

  // Empties the dictionary and fills it from a resource text.
  void parseAndFillDic(const std::string& resource);
  void setReserveDictionary(const std::string& resource);

 private:
  std::map<std::string, std::string> m_texts;
  std::unique_ptr<LocalizationDictionary> m_reserve;
};

}  // namespace game

/*
 * Turns a resource text into a map and answers lookups from it. parseAndFillDic cuts the text into
 * lines and stores each accepted entry; getTxt asks ownText first and turns to the reserve, parsed
 * by the same code, only when that yields nothing.
 */
#include "game/promo/localization/LocalizationDictionary.h"

#include "runtime/trace/Trace.h"

namespace game {

namespace {
constexpr const char* kErrorTag = "[!!!LOCALISATION ERROR!!!] ";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
}  // namespace

void LocalizationDictionary::parseAndFillDic(const std::string& resource) {
  m_texts.clear();
  std::string_view text = resource;
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    text = lf == std::string_view::npos ? std::string_view{} : text.substr(lf + 1);
    // Lengths count characters, as the resources' tools did: a UTF-8 lead byte each.
    std::size_t chars = 0;
    for (unsigned char c : line) chars += (c & 0xC0) != 0x80;
    // The length test comes first, so front() is never called on an empty line. With its CR, "A=b"
    // has 4 characters and is dropped, while "AB=c" has 5 and is kept.
    if (chars <= 4 || line.front() == '/' || line.front() == ' ') continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      runtime::trace(std::string(kErrorTag) + "sign '=' not exist in line:" + std::to_string(number));
      continue;
    }
    // The line's last character is its CR; a value keeps everything else as it stands.
    const std::size_t valueLength = line.size() >= eq + 2 ? line.size() - eq - 2 : 0;
    // "AB=c" with its CR gives a length of 5 - 2 - 2 = 1, so the value is "c".
    std::string value(line.substr(eq + 1, valueLength));
    for (char& c : value)
      if (c == '\\') c = '\n';
    // A key met twice keeps the later value.
    m_texts[std::string(line.substr(0, eq))] = std::move(value);
  }
}

void LocalizationDictionary::setReserveDictionary(const std::string& resource) {
  m_reserve = std::make_unique<LocalizationDictionary>();
  m_reserve->parseAndFillDic(resource);
}

std::optional<std::string> LocalizationDictionary::ownText(const std::string& key) const {
  auto it = m_texts.find(key);
  if (it == m_texts.end() || it->second.empty()) return std::nullopt;
  return it->second;
}

std::string LocalizationDictionary::getTxt(const std::string& key) const {
  if (auto own = ownText(key)) return *own;
  auto it = m_texts.find(key);
  runtime::trace(std::string(kErrorTag) + "::getTxt text is absent: " + key);
  // The reserve has no reserve of its own, so this goes one level deep; a key absent from both is
  // traced twice and gives an empty string.
  if (m_reserve) return m_reserve->getTxt(key);
  return it != m_texts.end() ? it->second : std::string();
}

}  // namespace game

#pragma once
#include <map>
#include <string>
#include <vector>

#include "runtime/text/TextFormat.h"

namespace runtime {

// Styles for htmlText, as a style sheet: selectors are element names ("a", "p"),
// classes (".note") and the pseudo-class "a:hover"; properties are written in CSS
// ("font-weight") or camel-case ("fontWeight") spelling. Understood: color, font-family,
// font-size, font-weight, font-style, text-decoration, text-align, leading.
class StyleSheet {
 public:
  using Properties = std::map<std::string, std::string>;

  void setStyle(const std::string& selector, const Properties& properties);
  // Reads rules such as "a { color: #FF9715; font-weight: bold } .x, p { ... }".
  void parseCSS(const std::string& css);
  void clear() { m_styles.clear(); }
  bool hasStyle(const std::string& selector) const;

  // The format a selector gives (fields it does not set are left empty).
  TextFormat formatFor(const std::string& selector) const;

 private:
  std::map<std::string, TextFormat> m_styles;  // selectors in lower case
};

}  // namespace runtime

#pragma once
// The file form of a language resource, as the dictionary reads it: a byte-order mark,
// every line ending in CR LF, and the closing comment line last.
#include <gtest/gtest.h>

#include <string>

namespace game::promotest {

inline void expectResourceForm(const std::string& text) {
  EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  const std::string end = "// end of document DO NOT REMOVE THAT LINE\r\n";
  ASSERT_GE(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
  for (std::size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', lf + 1))
    EXPECT_EQ(text[lf - 1], '\r');
}

}  // namespace game::promotest

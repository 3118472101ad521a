#pragma once
#include <span>
#include <string>
#include <string_view>

#include "platform/overlay/GrownUpWords.h"

namespace game {

// The words grown-ups read in the game (platform::GrownUpWords), one table per language
// for the languages of the promotion labels: resources grownup/GrownUp_TAG.txt, in the
// labels' format (LocalizationDictionary). The language is chosen as the labels' is (the
// code stored in "localization", else the first of the user's languages one of them
// speaks, else American English); a key its table lacks is reported and taken from
// English.
class GrownUpLanguage {
 public:
  // A language of the labels (by its iconLabel) with its tag and the table it reads.
  struct Row {
    const char* iconLabel;  // "es_mx"
    const char* tag;        // as HTTP and the desktop name it: "es-MX"
    const char* table;      // "GrownUp_es-419"
  };
  static std::span<const Row> rows();
  // The table's keys, one for each word.
  static std::span<const char* const> keys();

  // Chooses the language and puts its words in force; returns them.
  static const platform::GrownUpWords& choose();
  // The row of a label language's iconLabel (the first row, American English, for none).
  static const Row& rowOf(std::string_view iconLabel);
  // The words of a row's table.
  static platform::GrownUpWords wordsOf(const Row& row);
  // A table built into the program by its name ("GrownUp_de"); empty when there is none.
  static std::string_view table(std::string_view name);
};

}  // namespace game

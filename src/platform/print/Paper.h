#pragma once
#include <string>

namespace platform {

// A sheet of paper in points (1/72 inch), upright. The user's locale chooses between the
// two sizes printers hold: Letter where it is the custom (the Americas that use it and
// the Philippines), A4 everywhere else.
struct Paper {
  const char* name;
  double width;
  double height;

  static Paper a4() { return {"A4", 595.28, 841.89}; }
  static Paper letter() { return {"Letter", 612, 792}; }
  // The sheet turned on its side.
  Paper landscape() const { return {name, height, width}; }

  // The paper of a locale text such as "en_US.UTF-8" or "fr_CA", by its territory; A4
  // for a locale without one ("C", "POSIX", "de").
  static Paper forLocale(const std::string& locale);
  // The paper of the user's locale for paper, as the C library reads it: LC_ALL, else
  // LC_PAPER, else LANG (the first that is set and not empty).
  static Paper ofUser();
};

}  // namespace platform

#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What the game may ask about the device: its maker text, the system language, the
// screen, and the app's packaging descriptor. Every fact can be overridden (tests, the
// headless driver, the command line).
class Device {
 public:
  struct Overrides {
    std::optional<std::string> manufacturer;
    std::optional<std::string> language;
    std::optional<int> screenWidth;
    std::optional<int> screenHeight;
    std::optional<double> screenInches;
    std::optional<std::string> descriptor;  // the whole XML text
  };

  // "<system> <SDL platform>", e.g. "Linux Linux"; the game looks for "Android"/"iOS".
  static std::string manufacturer();
  // The user's languages, most wanted first, as the desktop reads them (LANGUAGE's list,
  // else LC_ALL, LC_MESSAGES, LANG: g_get_language_names), each a lower-case ISO 639 code
  // ("en", "de"; Chinese carries its script region, "zh-CN" simplified, "zh-TW"
  // traditional), without repeats; ["en"] when none is named (the C locale). An override
  // is the whole list.
  static std::vector<std::string> languages();
  // The first of them.
  static std::string language();
  // The same rule applied to one locale text such as "pt_BR.UTF-8".
  static std::string languageFromLocale(const std::string& locale);

  // Screen size in device pixels and its diagonal in inches: from the first display
  // when SDL's video is up, otherwise 1280 x 800 at 160 dpi.
  static int screenResolutionX();
  static int screenResolutionY();
  static double screenInches();
  // A diagonal of 7 inches or more.
  static bool isTablet();

  // The packaging descriptor: an XML text with the app id, version and main content
  // file name, and the fields read from it (empty when absent).
  static std::string descriptor();
  static std::string appId();
  static std::string appVersion();
  static std::string mainContentFile();
  // The text of the first element of that name in a descriptor text.
  static std::string descriptorField(const std::string& xml, const std::string& element);

  static Overrides& overrides();
  // Consumes --language CODE, --manufacturer TEXT, --screen WxH, --screen-inches N,
  // --app-descriptor FILE; returns the other arguments in order. A malformed or out-of-range
  // value, or a descriptor that is not a small regular file, is refused: the first such
  // fault goes to error (traced when error is null) and the value is not applied.
  static std::vector<std::string> applyCommandLine(const std::vector<std::string>& args, std::string* error = nullptr);
};

}  // namespace platform

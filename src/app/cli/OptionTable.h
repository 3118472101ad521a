#pragma once
#include <string>
#include <string_view>
#include <vector>

// The command line's one table: every option the program takes, in the groups --help and
// the man page show. Both are made from it, so they cannot drift apart, and the program
// refuses an option that is not in it.
namespace app::cli {

struct OptionDoc {
  std::vector<std::string> names;  // the first is the option's own name, then its short forms
  std::string value;               // what it takes ("FILE"); empty for a switch
  std::string help;
};

struct OptionGroup {
  std::string title;
  std::vector<OptionDoc> options;
  // Read by the settings, device and print layers before the program's own options; one
  // of these is left to the program only when its value is missing.
  bool takenFirst = false;
};

const std::vector<OptionGroup>& optionGroups();
// The option with this name (or short form), or null.
const OptionDoc* findOption(std::string_view name);

// The program's version ("X.Y.Z", the newest entry of packaging/changelog), and what
// --version prints: "carwash X.Y.Z".
std::string_view version();
std::string versionText();
// What --help prints.
std::string usageText(std::string_view program);
// The man page's option sections, in roff.
std::string manOptions();

}  // namespace app::cli

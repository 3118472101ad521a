/*
 * Holds the descriptions of the command line's options and renders them as help text and as man
 * page sections. Three builders supply the groups: the program's own options, the ones read from
 * the platform settings, and the device and printer ones. The groups are built once, on first use,
 * and the lookup and both renderers walk that same list. Adding a row therefore makes an option
 * known and documented, but the code that acts on it is elsewhere.
 */
#include "app/cli/OptionTable.h"

#include <algorithm>

#include "BuildSettings.h"
#include "platform/settings/Settings.h"

namespace app::cli {
namespace {

// The ranges and defaults in these texts are plain words, not derived from the parser, so a
// changed limit there must be changed here too.
std::vector<OptionDoc> programOptions() {
  return {
      {{"--help", "-h"}, "", "show this text and exit"},
      {{"--version"}, "", "print the program's name and version and exit"},
      {{"--headless"}, "", "no window: a virtual clock, driven by --script"},
      {{"--script"}, "FILE", "the headless script to run (needs --headless)"},
      {{"--data-dir"}, "DIR", "keep the stores and every file the game writes under DIR instead of the user's folders"},
      {{"--fresh-data"},
       "",
       "empty the data folder first (needs --data-dir; only a folder this program made, or an empty one)"},
      {{"--asset-dir"},
       "DIR",
       "where the art is, DIR/art/library.json (default: the installed art, else the source tree's)"},
      {{"--sound-dir"}, "DIR", "where the sounds are (default: the installed sounds, else the build's)"},
      {{"--seed"}, "N", "seed of the one random source, so runs repeat (default 1)"},
      {{"--fps"}, "N", "frame rate, 1 to 240 (default: the stage's own)"},
      {{"--shot-scale"}, "S", "pixels per stage unit of headless shots, 0.01 to 8 (default 1)"},
      {{"--update-shots"}, "", "headless: expect-shot writes its reference picture instead of comparing"},
      {{"--offline"}, "", "no network: every request fails, as on a device without one"},
      {{"--demo"}, "", "show the runtime's demo scene instead of the game"},
      {{"--window-size"}, "WxH", "the window's first size, 64x64 to 8192x8192 (default 1024x680)"},
      {{"--window-shot"}, "FILE", "write what the window shows as PNG, two seconds in"},
      {{"--window-backend"}, "B", "how frames reach the window: surface or texture (default: the build's)"},
      {{"--frame-profile"}, "FILE", "headless: draw every frame in a window and write per-frame figures to FILE"},
      {{"--profile-floor"}, "on|off", "whether the frame profile also times the raw pixman floor (default on)"},
  };
}

// Built from the settings' own list, so a setting added there appears in the help and is accepted
// by findOption without an edit here.
std::vector<OptionDoc> settingOptions() {
  std::vector<OptionDoc> out;
  for (const auto& o : platform::Settings::options()) {
    // Without this skip --asset-dir would be listed twice, once in each group.
    if (std::string_view(o.name) == "--asset-dir") continue;  // one of the program's own above
    out.push_back({{o.name}, "VALUE", o.help});
  }
  return out;
}

std::vector<OptionDoc> deviceOptions() {
  return {
      {{"--language"}, "CODE", "the user's language, in place of LANGUAGE and the locale (en, de, zh-CN, ...)"},
      {{"--manufacturer"}, "TEXT", "the device manufacturer text"},
      {{"--screen"}, "WxH", "the screen resolution in pixels"},
      {{"--screen-inches"}, "N", "the screen diagonal in inches (7 or more: a tablet)"},
      {{"--app-descriptor"}, "FILE", "the app's packaging descriptor (XML file)"},
      {{"--print-to"}, "DIR", "write printed pages as PDF files into DIR instead of sending them to the printer"},
      {{"--no-print"}, "", "refuse every print job, as a cancelled print dialog would"},
  };
}

// Puts the separator between names only: "--help" and "-h" with ", " give "--help, -h".
std::string joined(const OptionDoc& o, std::string_view separator) {
  std::string out;
  for (const auto& n : o.names) out += (out.empty() ? "" : std::string(separator)) + n;
  return out;
}

// Roff text: a backslash and a minus are escaped, and a line may not start with a control
// character.
std::string roff(std::string_view text) {
  // "--data-dir" becomes "\-\-data\-dir".
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\e";
    else if (c == '-') out += "\\-";
    else out += c;
  }
  // Roff reads a line starting with '.' or an apostrophe as a request; the zero-width \& in front
  // makes it ordinary text. The empty check guards the access to the first character.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

}  // namespace

// The list is a function-local static, built on the first call and unchanged afterwards, so
// references and pointers into it stay valid while the program runs. The groups appear in the help
// and the man page in this order.
const std::vector<OptionGroup>& optionGroups() {
  static const std::vector<OptionGroup> groups = {
      {"Options", programOptions(), false},
      {"Build-setting overrides", settingOptions(), true},
      {"Device and printer stand-ins", deviceOptions(), true},
  };
  return groups;
}

// Matches whole names, long or short, without abbreviations: "--head" does not find "--headless".
// The caller must have cut off any "=value" first. The result points into the static table and is
// not the caller's to free.
const OptionDoc* findOption(std::string_view name) {
  for (const auto& g : optionGroups())
    for (const auto& o : g.options)
      if (std::find(o.names.begin(), o.names.end(), name) != o.names.end()) return &o;
  return nullptr;
}

std::string_view version() { return buildsettings::kVersion; }

std::string versionText() { return "carwash " + std::string(version()) + "\n"; }

std::string usageText(std::string_view program) {
  constexpr std::size_t kHelpColumn = 32;
  std::string out = "Usage: " + std::string(program) + " [options]\n\n" +
                    "Starts the game in a window, or runs it headless from a script.\n";
  for (const auto& g : optionGroups()) {
    out += "\n" + g.title + ":\n";
    for (const auto& o : g.options) {
      std::string left = "  " + joined(o, ", ") + (o.value.empty() ? "" : " " + o.value);
      // Pads the left part to column 32, or by two spaces when it is too long for that. "  --help,
      // -h" has 12 characters and gets 20 spaces; a left part of 31 grows to 33, so the help text
      // never touches it.
      left.resize(std::max(left.size() + 2, kHelpColumn), ' ');
      out += left + o.help + "\n";
    }
  }
  return out;
}

// Writes one .SS section per group and one .TP entry per option. After .TP roff takes the next
// line as the tag and what follows as its indented text, so the names and the value must share one
// line and the help must start a new one.
std::string manOptions() {
  std::string out;
  for (const auto& g : optionGroups()) {
    out += ".SS \"" + g.title + "\"\n";
    for (const auto& o : g.options) {
      out += ".TP\n";
      for (std::size_t i = 0; i < o.names.size(); ++i) {
        if (i) out += ", ";
        out += "\\fB";
        out += roff(o.names[i]);
        out += "\\fR";
      }
      if (!o.value.empty()) {
        out += " \\fI";
        out += roff(o.value);
        out += "\\fR";
      }
      // Ends the tag line; without it the help text would become part of the tag.
      out += '\n';
      out += roff(o.help);
      out += '\n';
    }
  }
  return out;
}

}  // namespace app::cli

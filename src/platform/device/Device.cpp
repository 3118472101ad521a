/*
 * Answers questions about the device by taking a process-wide override first and otherwise asking
 * SDL or GLib or using a built-in descriptor. applyCommandLine fills the overrides, so it has to
 * run before the queries it should influence. The code here keeps no answers between calls: the
 * display is asked again and the descriptor parsed again each time. The overrides have no lock
 * around them.
 */
#include "platform/device/Device.h"

#include <SDL.h>
#include <glib.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "platform/files/FileIo.h"
#include "runtime/trace/Trace.h"

namespace platform {
namespace {

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 800;
constexpr double kDefaultDpi = 160;

const char* kBuiltInDescriptor =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<package>\n"
    "  <id>com.studio.carwash</id>\n"
    "  <name>Car Wash</name>\n"
    "  <version>0.1.0</version>\n"
    "  <content>carwash</content>\n"
    "</package>\n";

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

struct Screen {
  int w = kDefaultWidth, h = kDefaultHeight;
  double hdpi = kDefaultDpi, vdpi = kDefaultDpi;
};

// Size and density are replaced independently, so a display that reports its mode but no usable
// DPI gives its real pixels with the default 160 dpi. Without SDL video the defaults stand for all
// four values.
Screen screen() {
  Screen s;
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetNumVideoDisplays() > 0) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
      s.w = mode.w;
      s.h = mode.h;
    }
    float d = 0, hd = 0, vd = 0;
    if (SDL_GetDisplayDPI(0, &d, &hd, &vd) == 0 && hd > 0 && vd > 0) {
      s.hdpi = hd;
      s.vdpi = vd;
    }
  }
  return s;
}

}  // namespace

// Built on first use and returned by reference, so that writing through the result changes what
// later queries answer.
Device::Overrides& Device::overrides() {
  static Overrides o;
  return o;
}

std::string Device::manufacturer() {
  if (overrides().manufacturer) return *overrides().manufacturer;
  return std::string("Linux ") + SDL_GetPlatform();
}

// Reads the leading letters as the language and the letters or digits after one '_' or '-' as the
// region. "pt_BR.UTF-8" splits into "pt" and "br" and returns "pt", since the region matters for
// Chinese alone.
std::string Device::languageFromLocale(const std::string& locale) {
  std::string code, region;
  std::size_t i = 0;
  while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i]))) code += locale[i++];
  code = lower(code);
  if (i < locale.size() && (locale[i] == '_' || locale[i] == '-')) {
    ++i;
    while (i < locale.size() && std::isalnum(static_cast<unsigned char>(locale[i]))) region += locale[i++];
  }
  region = lower(region);
  if (code.empty() || code == "c" || code == "posix") return "en";
  if (code == "zh") {
    // "zh_HK" has region "hk" and becomes "zh-TW"; "zh_CN", or "zh" with no region, becomes
    // "zh-CN". The search of the whole text finds the script name when it is not the part right
    // after the language.
    bool traditional = region == "tw" || region == "hk" || region == "mo" || region == "hant" ||
                       locale.find("Hant") != std::string::npos;
    return traditional ? "zh-TW" : "zh-CN";
  }
  return code;
}

std::vector<std::string> Device::languages() {
  if (overrides().language) return {*overrides().language};
  std::vector<std::string> out;
  for (const gchar* const* name = g_get_language_names(); name && *name; ++name) {
    const std::string locale = *name;
    // GLib ends its list with "C", which languageFromLocale would turn into "en". Skipping it
    // keeps English from being added for a user who did not name it.
    if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) continue;
    std::string code = languageFromLocale(locale);
    // The library adds each entry's plain language after it ("zh" after "zh_TW"): it
    // names no new language.
    const std::string base = code.substr(0, code.find('-'));
    const bool plain = locale.find_first_of("_-") == std::string::npos;
    // With "zh_TW" already stored as "zh-TW", the plain "zh" maps to "zh-CN" but shares the base
    // "zh" and is dropped. A following "zh_CN" is not plain, so it is compared by full code and
    // kept.
    const bool known = std::any_of(out.begin(), out.end(), [&](const std::string& c) {
      return c == code || (plain && c.substr(0, c.find('-')) == base);
    });
    if (!known) out.push_back(std::move(code));
  }
  if (out.empty()) out.emplace_back("en");
  return out;
}

// front() needs a list with something in it; languages() provides that through the override or its
// final "en".
std::string Device::language() { return languages().front(); }

int Device::screenResolutionX() { return overrides().screenWidth.value_or(screen().w); }
int Device::screenResolutionY() { return overrides().screenHeight.value_or(screen().h); }

double Device::screenInches() {
  if (overrides().screenInches) return *overrides().screenInches;
  Screen s = screen();
  // The pixels come through the accessors, so an overridden width or height changes the diagonal
  // while the density stays the display's. The defaults give 1280/160 = 8 by 800/160 = 5 inches, a
  // diagonal of about 9.4, which isTablet counts as a tablet.
  double w = screenResolutionX() / s.hdpi, h = screenResolutionY() / s.vdpi;
  return std::sqrt(w * w + h * h);
}

bool Device::isTablet() { return screenInches() >= 7.0; }

std::string Device::descriptor() { return overrides().descriptor.value_or(kBuiltInDescriptor); }

std::string Device::descriptorField(const std::string& xml, const std::string& element) {
  // No network, no entity expansion: the descriptor is data, never a fetch.
  xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "descriptor.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) return {};
  std::string found;
  // Document order, depth first.
  std::function<bool(xmlNodePtr)> search = [&](xmlNodePtr n) {
    // A true result unwinds every level at once, so the first match wins even when its text is
    // empty. The root element is itself a candidate.
    for (; n; n = n->next) {
      if (n->type != XML_ELEMENT_NODE) continue;
      if (element == reinterpret_cast<const char*>(n->name)) {
        // libxml2 returns a copy that the caller owns, so it is put into `found` before being
        // freed.
        if (xmlChar* text = xmlNodeGetContent(n)) {
          found = reinterpret_cast<const char*>(text);
          xmlFree(text);
        }
        return true;
      }
      if (search(n->children)) return true;
    }
    return false;
  };
  search(xmlDocGetRootElement(doc));
  xmlFreeDoc(doc);
  const char* ws = " \t\r\n";
  auto b = found.find_first_not_of(ws);
  // Covers both a missing element and one holding only white space; past this point the search
  // from the end is sure to find a character.
  if (b == std::string::npos) return {};
  return found.substr(b, found.find_last_not_of(ws) - b + 1);
}

std::string Device::appId() { return descriptorField(descriptor(), "id"); }
std::string Device::appVersion() { return descriptorField(descriptor(), "version"); }
std::string Device::mainContentFile() { return descriptorField(descriptor(), "content"); }

namespace {

constexpr int kMaxScreenSide = 65535;
constexpr double kMaxScreenInches = 200;
constexpr std::size_t kMaxDescriptorBytes = 1 << 20;

// "WIDTHxHEIGHT" in whole pixels, each side from 1 to kMaxScreenSide.
bool parseScreen(const std::string& text, int& w, int& h) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  auto side = [](const char* b, const char* e, int& out) {
    auto [p, ec] = std::from_chars(b, e, out);
    // Requiring p == e rejects trailing text: "1280x800x2" leaves "800x2" for the height, where
    // parsing stops at the second 'x'. A number too big for int is caught by ec.
    return b != e && ec == std::errc() && p == e && out >= 1 && out <= kMaxScreenSide;
  };
  const char* s = text.data();
  return side(s, s + x, w) && side(s + x + 1, s + text.size(), h);
}

bool parseInches(const std::string& text, double& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  auto [p, ec] = std::from_chars(b, e, out);
  // from_chars also accepts "inf" and "nan", hence the finiteness test beside the range.
  return b != e && ec == std::errc() && p == e && std::isfinite(out) && out > 0 && out <= kMaxScreenInches;
}

}  // namespace

std::vector<std::string> Device::applyCommandLine(const std::vector<std::string>& args, std::string* error) {
  std::vector<std::string> rest;
  Overrides& o = overrides();
  // Keeps only the first fault when the caller passed a string; later ones do not overwrite it.
  auto refuse = [&](const std::string& why) {
    if (!error) runtime::trace("[device] ignored " + why);
    else if (error->empty()) *error = why;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option standing last has no value, so it matches no branch and is handed back in `rest`.
    bool hasValue = i + 1 < args.size();
    if (a == "--language" && hasValue) {
      o.language = args[++i];
    } else if (a == "--manufacturer" && hasValue) {
      o.manufacturer = args[++i];
    } else if (a == "--screen" && hasValue) {
      // parseScreen may have written the width before it refuses the height, so both go to locals
      // and reach the overrides only together.
      int w = 0, h = 0;
      if (parseScreen(args[++i], w, h)) {
        o.screenWidth = w;
        o.screenHeight = h;
      } else {
        refuse("--screen needs WIDTHxHEIGHT in whole pixels from 1 to " + std::to_string(kMaxScreenSide) + ", got '" +
               args[i] + "'");
      }
    } else if (a == "--screen-inches" && hasValue) {
      double v = 0;
      if (parseInches(args[++i], v)) o.screenInches = v;
      else refuse("--screen-inches needs a number above 0 and at most 200, got '" + args[i] + "'");
    } else if (a == "--app-descriptor" && hasValue) {
      std::string text;
      if (Status read = readRegularFile(args[++i], kMaxDescriptorBytes, text)) o.descriptor = std::move(text);
      else refuse("--app-descriptor: " + read.error);
    } else {
      rest.push_back(a);
    }
  }
  return rest;
}

}  // namespace platform

#include "platform/device/Device.h"

#include <SDL.h>
#include <glib.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "runtime/core/Runtime.h"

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

Device::Overrides& Device::overrides() {
  static Overrides o;
  return o;
}

std::string Device::manufacturer() {
  if (overrides().manufacturer) return *overrides().manufacturer;
  return std::string("Linux ") + SDL_GetPlatform();
}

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
    bool traditional = region == "tw" || region == "hk" || region == "mo" || region == "hant" ||
                       locale.find("Hant") != std::string::npos;
    return traditional ? "zh-TW" : "zh-CN";
  }
  return code;
}

std::string Device::language() {
  if (overrides().language) return *overrides().language;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return languageFromLocale(v);
  }
  return "en";
}

int Device::screenResolutionX() { return overrides().screenWidth.value_or(screen().w); }
int Device::screenResolutionY() { return overrides().screenHeight.value_or(screen().h); }

double Device::screenInches() {
  if (overrides().screenInches) return *overrides().screenInches;
  Screen s = screen();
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
    for (; n; n = n->next) {
      if (n->type != XML_ELEMENT_NODE) continue;
      if (element == reinterpret_cast<const char*>(n->name)) {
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
  if (b == std::string::npos) return {};
  return found.substr(b, found.find_last_not_of(ws) - b + 1);
}

std::string Device::appId() { return descriptorField(descriptor(), "id"); }
std::string Device::appVersion() { return descriptorField(descriptor(), "version"); }
std::string Device::mainContentFile() { return descriptorField(descriptor(), "content"); }

std::vector<std::string> Device::applyCommandLine(const std::vector<std::string>& args) {
  std::vector<std::string> rest;
  Overrides& o = overrides();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool hasValue = i + 1 < args.size();
    if (a == "--language" && hasValue) {
      o.language = args[++i];
    } else if (a == "--manufacturer" && hasValue) {
      o.manufacturer = args[++i];
    } else if (a == "--screen" && hasValue) {
      int w = 0, h = 0;
      if (std::sscanf(args[++i].c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0) {
        o.screenWidth = w;
        o.screenHeight = h;
      } else {
        runtime::trace("[device] ignored --screen " + args[i] + " (expected WIDTHxHEIGHT)");
      }
    } else if (a == "--screen-inches" && hasValue) {
      char* end = nullptr;
      double v = std::strtod(args[++i].c_str(), &end);
      if (end && *end == '\0' && v > 0) o.screenInches = v;
      else runtime::trace("[device] ignored --screen-inches " + args[i]);
    } else if (a == "--app-descriptor" && hasValue) {
      gchar* text = nullptr;
      gsize len = 0;
      if (g_file_get_contents(args[++i].c_str(), &text, &len, nullptr)) {
        o.descriptor = std::string(text, len);
        g_free(text);
      } else {
        runtime::trace("[device] cannot read --app-descriptor " + args[i]);
      }
    } else {
      rest.push_back(a);
    }
  }
  return rest;
}

}  // namespace platform

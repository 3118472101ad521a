/*
 * Builds request and image addresses by joining strings onto the bases read from the settings at
 * each call.
 */
#include "game/promo/utils/Path.h"

#include "platform/net/Http.h"
#include "platform/settings/Settings.h"

namespace game {

std::string Path::url() { return platform::Settings::instance().promoApiUrl + "index.php?r="; }

std::string Path::icon(const std::string& file) {
  return platform::Settings::instance().promoImageUrl + "images/uploads/" + file;
}

std::string Path::encodeValue(const std::string& value) { return platform::Http::urlEncode(value, ","); }

std::string Path::request(const std::string& route, const Params& params) {
  std::string out = url() + route;
  // Only values are encoded; route and names go in as given. Route "a/b" with x = "1 2" ends in
  // "index.php?r=a/b&x=1%202".
  for (const auto& [name, value] : params) out += "&" + name + "=" + encodeValue(value);
  return out;
}

}  // namespace game

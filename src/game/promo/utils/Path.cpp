/*
 * Builds the promotion server's addresses from the configured bases. A request encodes its values
 * first, adds up the length the address would have, shortens comma lists while that is over the
 * limit, and joins the pieces last.
 */
#include "game/promo/utils/Path.h"

#include <algorithm>

#include "platform/net/Http.h"
#include "platform/settings/Settings.h"
#include "runtime/trace/Trace.h"

namespace game {

std::string Path::url() { return platform::Settings::instance().promoApiUrl + "index.php?r="; }

std::string Path::icon(const std::string& file) {
  return platform::Settings::instance().promoImageUrl + "images/uploads/" + file;
}

std::string Path::encodeValue(const std::string& value) { return platform::Http::urlEncode(value, ","); }

std::string Path::request(const std::string& route, const Params& params) {
  std::vector<std::string> values;
  std::size_t length = url().size() + route.size();
  for (const auto& [name, value] : params) {
    values.push_back(encodeValue(value));
    // The 2 stands for the "&" and "=" that the final join puts around the name.
    length += 2 + name.size() + values.back().size();
  }
  while (length > kMaxAddressBytes) {
    // The longest list loses its last entries, as many as the excess needs.
    std::size_t longest = values.size();
    for (std::size_t i = 0; i < values.size(); ++i)
      if (values[i].find(',') != std::string::npos &&
          (longest == values.size() || values[i].size() > values[longest].size()))
        longest = i;
    if (longest == values.size()) break;  // nothing left to cut
    std::string& list = values[longest];
    const std::size_t before = list.size(),
                      entries = static_cast<std::size_t>(std::count(list.begin(), list.end(), ',')) + 1;
    // With a length of 8010 and a list of 100 bytes, keep is 90: the last comma at or before index
    // 90 goes with everything after it, so at least 10 bytes are saved. An excess larger than the
    // list gives 0. Each pass removes at least one comma, so the loop ends.
    const std::size_t keep = before > length - kMaxAddressBytes ? before - (length - kMaxAddressBytes) : 0;
    const std::size_t cut = list.rfind(',', keep);
    list.resize(cut == std::string::npos ? 0 : cut);
    length -= before - list.size();
    const std::size_t kept = list.empty() ? 0 : static_cast<std::size_t>(std::count(list.begin(), list.end(), ',')) + 1;
    runtime::trace("[Quorvel] address of " + route + " over " + std::to_string(kMaxAddressBytes) +
                   " bytes: " + params[longest].first + " cut to " + std::to_string(kept) + " of " +
                   std::to_string(entries) + " entries");
  }
  std::string out = url() + route;
  for (std::size_t i = 0; i < params.size(); ++i) out += "&" + params[i].first + "=" + values[i];
  return out;
}

}  // namespace game

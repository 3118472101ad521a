#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace game {

// The promotion server's addresses: the API ("index.php?r=" and a route with its
// parameters) and the images ("images/uploads/" and a file name the server gave). The
// bases are settings of the build.
class Path {
 public:
  using Params = std::vector<std::pair<std::string, std::string>>;

  static std::string url();                          // API base + "index.php?r="
  static std::string icon(const std::string& file);  // image base + "images/uploads/" + file
  // Longest request address sent: servers and proxies refuse longer ones.
  static constexpr std::size_t kMaxAddressBytes = 8000;

  // url() + route, then "&name=value" for each parameter in order, each value encoded
  // (see encodeValue). An address that would pass kMaxAddressBytes has its lists (values
  // joined by ",") cut, the longest first, by whole entries from their end, and the cut
  // is traced ("[Quorvel] ...").
  static std::string request(const std::string& route, const Params& params);
  // Percent-encodes every byte but the unreserved characters and the comma.
  static std::string encodeValue(const std::string& value);
};

}  // namespace game

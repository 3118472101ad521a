/*
 * Limits how deep JSON may nest, either on a finished value or while text is being parsed.
 * parseJsonWithin feeds parse events through DepthLimitedBuilder, which counts open containers and
 * passes the events on to the library's builder.
 */
#include "runtime/core/JsonDepth.h"

#include <utility>
#include <vector>

namespace runtime {

// Walks with its own list instead of recursion, so a deep value cannot use up the call stack. Only
// containers count: [[1]] needs a depth of 2, and a bare number passes even with 0.
bool withinDepth(const nlohmann::json& value, int maxDepth) {
  std::vector<std::pair<const nlohmann::json*, int>> pending{{&value, 0}};
  while (!pending.empty()) {
    auto [v, depth] = pending.back();
    pending.pop_back();
    if (!v->is_structured()) continue;
    if (depth + 1 > maxDepth) return false;
    for (const auto& child : *v) pending.emplace_back(&child, depth + 1);
  }
  return true;
}

namespace {

using nlohmann::json;

// The library's own document builder, with a count of the lists and records open: one
// past the limit stops the parse at once.
class DepthLimitedBuilder {
 public:
  DepthLimitedBuilder(json& result, int maxDepth) : m_dom(result, /*allow_exceptions=*/false), m_max(maxDepth) {}
  bool tooDeep() const { return m_tooDeep; }

  bool null() { return m_dom.null(); }
  bool boolean(bool v) { return m_dom.boolean(v); }
  bool number_integer(json::number_integer_t v) { return m_dom.number_integer(v); }
  bool number_unsigned(json::number_unsigned_t v) { return m_dom.number_unsigned(v); }
  bool number_float(json::number_float_t v, const json::string_t& s) { return m_dom.number_float(v, s); }
  bool string(json::string_t& v) { return m_dom.string(v); }
  bool binary(json::binary_t& v) { return m_dom.binary(v); }
  bool key(json::string_t& v) { return m_dom.key(v); }
  bool start_object(std::size_t n) { return open() && m_dom.start_object(n); }
  bool end_object() { return close() && m_dom.end_object(); }
  bool start_array(std::size_t n) { return open() && m_dom.start_array(n); }
  bool end_array() { return close() && m_dom.end_array(); }
  bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception& e) {
    return m_dom.parse_error(at, token, e);
  }

 private:
  // Returning false makes the parser stop. It runs before m_dom sees the container, so with a
  // limit of 64 the 65th is never built.
  bool open() {
    if (++m_depth <= m_max) return true;
    m_tooDeep = true;
    return false;
  }
  // Returns true only so that it can be chained with && in the end events.
  bool close() {
    --m_depth;
    return true;
  }

  nlohmann::detail::json_sax_dom_parser<json> m_dom;
  int m_max;
  int m_depth = 0;
  bool m_tooDeep = false;
};

}  // namespace

std::optional<nlohmann::json> parseJsonWithin(const std::string& text, int maxDepth, std::string& problem) {
  json result;
  DepthLimitedBuilder builder(result, maxDepth);
  const bool ok = json::sax_parse(text, &builder);
  // Tested first, because a stop for depth also makes `ok` false and would otherwise be reported
  // as "not JSON".
  if (builder.tooDeep()) {
    problem = "nested deeper than " + std::to_string(maxDepth);
    return std::nullopt;
  }
  if (!ok || result.is_discarded()) {
    problem = "not JSON";
    return std::nullopt;
  }
  return result;
}

}  // namespace runtime

/*
 * Writes each request as one flushed JSON line and turns query or form text into decoded pairs. A
 * log is opened first, since opening takes no lock; after that one mutex guards the file and the
 * sequence number, so concurrent writers get whole lines numbered in file order.
 */
#include "RequestLog.h"

#include <nlohmann/json.hpp>

namespace promoserver {
namespace {

// An array of two-element arrays keeps order and repeated names, which an object would lose; no
// pairs give [] rather than null.
nlohmann::ordered_json pairsJson(const Pairs& pairs) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const auto& [name, value] : pairs) out.push_back({name, value});
  return out;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Closes only a file that open() opened itself, leaving stdout alone.
RequestLog::~RequestLog() {
  if (m_owned && m_file) std::fclose(m_file);
}

bool RequestLog::open(const std::string& file, std::string& error) {
  if (file == "-") {
    m_file = stdout;
    return true;
  }
  m_file = std::fopen(file.c_str(), "a");
  if (!m_file) {
    error = "cannot open the request log " + file;
    return false;
  }
  m_owned = true;
  return true;
}

void RequestLog::write(const LoggedRequest& r) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // With no file open, nothing is written and the sequence number stays put.
  if (!m_file) return;
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(r.arrival - m_start).count();
  nlohmann::ordered_json line = {
      {"seq", ++m_seq},     {"ms", ms},           {"method", r.method},          {"path", r.path},
      {"target", r.target}, {"route", r.route},   {"query", pairsJson(r.query)}, {"body", r.body},
      {"fault", r.fault},   {"status", r.status}, {"took_ms", r.tookMs}};
  if (r.formBody) line["form"] = pairsJson(r.form);
  if (!r.language.empty()) line["language"] = r.language;
  // Bytes that are not UTF-8 are replaced rather than failing the line.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::fputs(text.c_str(), m_file);
  std::fputc('\n', m_file);
  std::fflush(m_file);
}

// A "%" without two hex digits after it is kept as it stands: "a%20b+%4" gives "a b %4".
std::string percentDecode(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// Splits before decoding, so an encoded "&" or "=" stays inside its value. "a=1&&b" gives
// ("a","1"), ("",""), ("b","").
Pairs parsePairs(const std::string& text) {
  Pairs out;
  if (text.empty()) return out;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('&', start);
    std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::size_t eq = piece.find('=');
    if (eq == std::string::npos) out.emplace_back(percentDecode(piece), "");
    else out.emplace_back(percentDecode(piece.substr(0, eq)), percentDecode(piece.substr(eq + 1)));
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

}  // namespace promoserver

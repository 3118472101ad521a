#pragma once
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace promoserver {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// One line of the request log.
struct LoggedRequest {
  std::string method;
  std::string path;    // without the query
  std::string target;  // the request target exactly as sent: path, "?", query
  std::string route;   // the route's name (see Faults.h)
  Pairs query;         // the query's name=value pairs, decoded, in their order
  std::string body;    // the raw body
  bool formBody = false;
  Pairs form;  // the decoded pairs of a form-encoded body
  std::string fault;
  std::string language;  // the Accept-Language header, when the request has one
  std::chrono::steady_clock::time_point arrival = std::chrono::steady_clock::now();
  int status = 0;        // of the answer; 0: none (the connection dropped, or hung)
  long long tookMs = 0;  // from the arrival to the answer's start
};

// Every request as one JSON object a line, written and flushed as soon as its answer is
// known and before the answer goes out, so a test that has its answer can read its line.
// Lines from several connections never mix.
class RequestLog {
 public:
  ~RequestLog();
  bool open(const std::string& file, std::string& error);  // "-": stdout
  void write(const LoggedRequest& r);

 private:
  std::mutex m_mutex;
  std::FILE* m_file = nullptr;
  bool m_owned = false;
  unsigned long m_seq = 0;
  std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

// Splits "a=1&b=2" into decoded pairs, in order ("+" is a space, %XX a byte).
Pairs parsePairs(const std::string& text);
std::string percentDecode(const std::string& text);

}  // namespace promoserver

/*
 * Runs HTTP requests side by side on one curl multi handle that moves on whenever pump is called.
 * request checks the address, fills a Transfer and adds its easy handle to the multi handle. pump
 * drives curl, picks out the transfers that have ended, restarts the redirected ones and hands the
 * others to their callbacks. A handle must leave the multi handle before its Transfer is
 * destroyed, which cancel, cancelAll and pump each see to.
 */
#include "platform/net/impl/CurlHttp.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <type_traits>

#include "runtime/core/Runtime.h"
#include "runtime/trace/Trace.h"

// The header keeps the pump's id as a plain unsigned; this stops the build if the two types part.
static_assert(std::is_same_v<runtime::Runtime::PumpId, unsigned>);

namespace platform {

// curl keeps bare pointers to this object, postBody, errorText and headers, so a Transfer must
// stay at one address, which the unique_ptr in the map gives it.
struct CurlHttp::Transfer {
  RequestId id = 0;
  CURL* easy = nullptr;
  HttpCallback done;
  HttpResult result;
  std::string postBody;
  bool post = false;
  HttpOptions options;
  long redirectsLeft = 0;
  std::size_t maxBytes = 0;
  bool overflow = false;
  char errorText[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;

  ~Transfer() {
    // The easy handle goes first, since it still refers to the header list and the error buffer.
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
};

namespace {

// An Accept-Language value that can go out as it is: nothing that could end the header.
bool acceptableLanguages(const std::string& value) {
  if (value.empty() || value.size() > 256) return false;
  return std::all_of(value.begin(), value.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '-' || c == ',' || c == ';' || c == '=' || c == '.' || c == '*' || c == ' ';
  });
}

// With a cap of 1000 bytes and 900 held, a chunk of 200 makes 1100 and is refused whole; one of
// 100 lands on the cap and is kept.
std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<CurlHttp::Transfer*>(user);
  std::size_t n = size * count;
  if (t->result.body.size() + n > t->maxBytes) {
    t->overflow = true;
    return 0;  // stops the transfer with CURLE_WRITE_ERROR
  }
  t->result.body.append(data, n);
  return n;
}

}  // namespace

CurlHttp::CurlHttp() {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  m_multi = curl_multi_init();
}

CurlHttp::~CurlHttp() {
  if (m_pump) runtime::Runtime::instance().removePump(m_pump);
  cancelAll();  // before the multi handle goes
  if (m_multi) curl_multi_cleanup(m_multi);
}

void CurlHttp::ensurePumped() {
  if (!m_pump) m_pump = runtime::Runtime::instance().addPump([this] { pump(); });
}

Http::RequestId CurlHttp::request(const std::string& url, const std::string* postBody, HttpCallback done,
                                  const HttpOptions& options) {
  ensurePumped();
  RequestId id = m_nextId++;
  auto refuse = [&](const std::string& why) {
    HttpResult r;
    r.url = url;
    r.error = why;
    m_refused.push_back({id, std::move(r), std::move(done)});
    return id;
  };
  // A refused address still gets an id and a place in m_refused, so its callback comes from pump,
  // never inside this call, and cancel can still withdraw it.
  if (!allowedAddress(url)) return refuse(refusedAddressError(url));

  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->done = std::move(done);
  t->result.url = url;
  t->options = options;
  t->redirectsLeft = options.maxRedirects;
  t->maxBytes = options.maxBytes;
  if (postBody) {
    t->post = true;
    t->postBody = *postBody;
  }
  t->easy = curl_easy_init();
  if (!t->easy || !m_multi) return refuse("network unavailable");
  setUp(*t, url);
  if (curl_multi_add_handle(m_multi, t->easy) != CURLM_OK) return refuse("could not start the transfer");
  m_transfers.emplace(id, std::move(t));
  return id;
}

void CurlHttp::setUp(Transfer& t, const std::string& url) {
  CURL* e = t.easy;
  const HttpOptions& options = t.options;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed by followRedirect, so each target meets allowedAddress.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options.caFile.c_str());
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedBytesPerSecond);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, options.lowSpeedSeconds);
  // Lets curl refuse an answer whose announced length is over the cap; writeBody counts the bytes
  // that really come.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_USERAGENT, "carwash/0.1");
  if (!t.headers && acceptableLanguages(options.acceptLanguage))
    t.headers = curl_slist_append(nullptr, ("Accept-Language: " + options.acceptLanguage).c_str());
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  if (t.post) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // curl does not copy the body, so it points into the Transfer; the explicit size lets it hold
    // zero bytes.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.postBody.c_str());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.postBody.size()));
  } else {
    // Also puts a handle back to GET when a redirect has turned its POST into one.
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  }
}

// False with error left empty means the answer is no redirect to follow and stands as it is; false
// with error set means the request fails. pump has already taken the handle out of the multi
// handle, which adding it again requires.
bool CurlHttp::followRedirect(Transfer& t, long status, std::string& error) {
  char* target = nullptr;
  curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &target);
  if (!target || (status != 301 && status != 302 && status != 303 && status != 307 && status != 308)) return false;
  std::string next = target;
  // With maxRedirects 2, two hops leave 0 and a third redirect ends here.
  if (t.redirectsLeft <= 0) {
    error = "too many redirects";
    return false;
  }
  if (!allowedAddress(next)) {
    error = "refused redirect (https, or http only on this machine): " + next;
    return false;
  }
  --t.redirectsLeft;
  // As browsers do: 307 and 308 repeat a POST, the others go on with a GET.
  if (status != 307 && status != 308) t.post = false;
  // The redirect's own body must not stand in front of the target's or count towards its cap.
  t.result.body.clear();
  t.result.url = next;
  t.overflow = false;
  t.errorText[0] = '\0';
  setUp(t, next);
  if (curl_multi_add_handle(m_multi, t.easy) == CURLM_OK) return true;
  error = "could not follow the redirect to " + next;
  return false;
}

void CurlHttp::cancel(RequestId id) {
  if (auto it = m_transfers.find(id); it != m_transfers.end()) {
    curl_multi_remove_handle(m_multi, it->second->easy);
    m_transfers.erase(it);
  }
  std::erase_if(m_refused, [id](const Refused& r) { return r.id == id; });
}

void CurlHttp::cancelAll() {
  for (auto& [id, t] : m_transfers) curl_multi_remove_handle(m_multi, t->easy);
  m_transfers.clear();
  m_refused.clear();
}

std::size_t CurlHttp::activeCount() const { return m_transfers.size() + m_refused.size(); }

void CurlHttp::awaitActivity(int limitMs) {
  if (!m_refused.empty() || !m_multi || m_transfers.empty()) return;
  // Moves the transfers on first, so that a request made since the last pump has its
  // socket to wait on; one that finishes here is left for the pump to hand out.
  int running = 0;
  curl_multi_perform(m_multi, &running);
  // With three transfers and two running, one has ended and its message waits for pump, so a wait
  // would only delay it.
  if (static_cast<std::size_t>(running) < m_transfers.size()) return;
  curl_multi_poll(m_multi, nullptr, 0, limitMs, nullptr);
}

void CurlHttp::pump() {
  // Collect first, call afterwards: a callback may start or cancel transfers.
  std::vector<std::pair<HttpCallback, HttpResult>> finished;
  for (auto& r : m_refused) finished.emplace_back(std::move(r.done), std::move(r.result));
  m_refused.clear();

  if (m_multi && !m_transfers.empty()) {
    int running = 0;
    curl_multi_perform(m_multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m_multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* raw = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
      // Read before the removal below, after which curl no longer keeps msg valid.
      CURLcode code = msg->data.result;
      curl_multi_remove_handle(m_multi, msg->easy_handle);
      auto it = m_transfers.find(raw->id);
      if (it == m_transfers.end()) continue;
      std::string redirectError;
      long status = 0;
      curl_easy_getinfo(it->second->easy, CURLINFO_RESPONSE_CODE, &status);
      // A followed redirect keeps its id and its place in m_transfers; the restarted handle moves
      // on at a later perform.
      if (code == CURLE_OK && !it->second->overflow && followRedirect(*it->second, status, redirectError)) continue;
      std::unique_ptr<Transfer> t = std::move(it->second);
      m_transfers.erase(it);
      HttpResult& r = t->result;
      r.status = status;
      if (!redirectError.empty()) {
        r.error = redirectError;
        r.body.clear();
      } else if (t->overflow || code == CURLE_FILESIZE_EXCEEDED) {
        // Tested before the general failure, since the stop made by writeBody also arrives as a
        // curl error.
        r.error = "answer larger than " + std::to_string(t->maxBytes) + " bytes";
        r.body.clear();
      } else if (code != CURLE_OK) {
        r.error = t->errorText[0] ? t->errorText : curl_easy_strerror(code);
        r.body.clear();
      } else if (r.status >= 400) {
        r.error = "HTTP status " + std::to_string(r.status);
      } else {
        r.ok = true;
      }
      finished.emplace_back(std::move(t->done), std::move(r));
    }
  }
  for (auto& entry : finished)
    if (entry.first) runtime::runGuarded([&entry] { entry.first(entry.second); });
}

}  // namespace platform

// Fuzz target: the promotion server's answers (auth, catalogue, campaign), read as the
// client reads them and then handled by the client itself: a server that answers every
// request with the input (pictures too) meets the auth answer, a catalogue request and a
// banner's campaign request, so the handlers that keep, copy and lay out what they read
// run on it, not only the parser.
#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/promo/Quorvel.h"
#include "game/promo/QuorvelAnswers.h"
#include "game/promo/localization/LocQUORVEL.h"
#include "game/promo/utils/CacheWriter.h"
#include "platform/files/Paths.h"
#include "platform/identity/ExtensionBridge.h"
#include "platform/identity/impl/DeviceExtensions.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/impl/ThreadedImageDecoder.h"
#include "platform/net/Http.h"
#include "platform/store/LocalStore.h"
#include "platform/url/impl/TracingUrlOpener.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/trace/Trace.h"

namespace {

// A server that gives the same answer to every request, on the next pump.
class AnsweringHttp final : public platform::Http {
 public:
  std::string answer;

  ~AnsweringHttp() override {
    if (m_pump) runtime::Runtime::instance().removePump(m_pump);
  }
  void cancel(RequestId id) override {
    std::erase_if(m_pending, [id](const Pending& p) { return p.id == id; });
  }
  void cancelAll() override { m_pending.clear(); }
  void pump() override {
    std::vector<Pending> due = std::move(m_pending);
    m_pending.clear();
    for (auto& p : due) {
      platform::HttpResult r;
      r.ok = true;
      r.status = 200;
      r.body = answer;
      r.url = p.url;
      runtime::runGuarded([&] { p.done(r); });
    }
  }
  std::size_t activeCount() const override { return m_pending.size(); }

 protected:
  RequestId request(const std::string& url, const std::string*, platform::HttpCallback done,
                    const platform::HttpOptions&) override {
    if (!m_pump) m_pump = runtime::Runtime::instance().addPump([this] { pump(); });
    m_pending.push_back({m_next, url, std::move(done)});
    return m_next++;
  }

 private:
  struct Pending {
    RequestId id;
    std::string url;
    platform::HttpCallback done;
  };
  std::vector<Pending> m_pending;
  RequestId m_next = 1;
  unsigned m_pump = 0;
};

struct Client {
  Client() {
    gchar* dir = g_dir_make_tmp("carwash-fuzz-promo-XXXXXX", nullptr);
    data = dir ? dir : "/tmp/carwash-fuzz-promo";
    g_free(dir);
    platform::setDataDir(data);
    runtime::setTraceSink([](const std::string&) {});
    stage = std::make_shared<runtime::Stage>();
    stage->setFrameRate(24);
    runtime::Runtime::instance().init(stage, true);
  }
  // A fresh device for each input: nothing kept from the one before.
  void forget() {
    game::Quorvel::reset();
    game::LocQUORVEL::reset();
    game::CacheWriter::instance().flush();
    platform::LocalStore::closeAllForTest();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(data, ec)) std::filesystem::remove_all(entry, ec);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime::Runtime::instance().frame();
  }

  std::string data;
  runtime::StagePtr stage;
  AnsweringHttp* http = new AnsweringHttp;
  platform::Use<platform::Http> useHttp{std::unique_ptr<platform::Http>(http)};
  platform::Use<platform::UrlOpener> url{std::make_unique<platform::TracingUrlOpener>()};
  platform::Use<platform::ExtensionBridge> extensions{std::make_unique<platform::HeadlessExtensions>()};
  platform::Use<platform::ImageDecoder> images{std::make_unique<platform::SettledImageDecoder>()};
};

// The parser's promises: lists are never walked past their length.
void readAsTheClientReads(const std::string& text) {
  try {
    const nlohmann::json answer = game::parseAnswer(text);
    const game::AuthAnswer auth = game::readAuth(answer);
    if (auth.banners.usable() > auth.banners.games.size()) __builtin_trap();
    for (std::size_t i = 0; i < auth.banners.usable(); ++i) (void)auth.banners.games[i].pair();
    const game::CatalogueAnswer catalogue = game::readCatalogue(answer);
    if (catalogue.usable() > catalogue.games.size()) __builtin_trap();
    (void)catalogue.keyList();
    (void)game::readCampaignSet(answer);
    (void)game::hasGames(answer);
  } catch (const std::runtime_error&) {
    // Not a JSON object, or nested too deep: the client stops handling that answer.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  readAsTheClientReads(text);

  static Client* client = new Client;  // lives as long as the process: the layers stay chosen
  client->forget();
  client->http->answer = text;
  game::Quorvel::init("00000000000000000000000000000000");
  client->frames(2);   // the auth answer
  client->frames(40);  // the catalogue gate opens after 1.5 s
  game::Quorvel::showMoreGamesApp(client->stage);
  client->frames(2);  // the catalogue answer
  game::Quorvel::show("vertical", 0, 0, 300, 780, client->stage, 18, 28, 264, 742);
  client->frames(6);  // the banner is built from the auth answer's set; the campaign answer
  game::Quorvel::hide();
  return 0;
}

// The reference promotion server, run as its own program and spoken to by the game's
// HTTP client: the answer records the client reads, the request log, the images, the
// privacy routes, every fault mode, TLS with a certificate made for the test, and the
// command line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <set>

#include "platform/image/ImageHeader.h"
#include "platform/net/impl/CurlHttp.h"
#include "server/PromoServerProcess.h"

namespace {

using nlohmann::json;
using platform::Http;
using platform::HttpOptions;
using platform::HttpResult;
using servertest::PromoServerProcess;

// The server is spoken to over the network, as the game does.
class PromoServer : public ::testing::Test {
  // Lives as long as the fixture, so each test has a real network client behind Http::instance(),
  // which fetch() uses.
  platform::Use<Http> m_network{std::make_unique<platform::CurlHttp>()};
};

const std::string kKey = "00000000000000000000000000000000";  // the game's own key
// Listed as installed, this id takes one title out of the catalogue: thirteen of fourteen remain.
const std::string kBubbleBath = "c273e28e34f40eae465ee803e29de001";

// Makes the callback client look blocking: it starts the request, then pumps until the callback
// has stored a result. With a `form` the request is a POST, otherwise a GET.
HttpResult fetch(const std::string& url, HttpOptions options = {}, const platform::FormFields* form = nullptr) {
  std::optional<HttpResult> got;
  auto done = [&](const HttpResult& r) { got = r; };
  if (form) Http::instance().postForm(url, *form, done, options);
  else Http::instance().get(url, done, options);
  // At most 20000 turns with a 1 ms sleep, so roughly 20 s at the least before giving up. The
  // sleep is skipped once the answer is in.
  for (int i = 0; i < 20000 && !got; ++i) {
    Http::instance().pump();
    if (!got) usleep(1000);
  }
  // A request that got no callback in time comes back as a default result, so callers check its
  // fields as for any other failure.
  return got.value_or(HttpResult{});
}

// A failed request is reported but does not end the test here, and a body that is not JSON gives a
// discarded value instead of an exception. Callers that go on to index the answer therefore check
// its shape first where that matters.
json fetchJson(const PromoServerProcess& s, const std::string& route) {
  HttpResult r = fetch(s.url("index.php?r=" + route));
  EXPECT_TRUE(r.ok) << route << ": " << r.error;
  return json::parse(r.body, nullptr, false);
}

TEST_F(PromoServer, AuthAnswerHoldsBannersAndCatalogueWithoutTheInstalledGames) {
  PromoServerProcess server({"--banner-version", "1", "--banner-align", "-1"});
  ASSERT_TRUE(server.running()) << server.stderrText();
  json a =
      fetchJson(server, "getAuth/index&key=" + kKey +
                            "&install=true&udid=device-1&instantiate=true&installed_games=" + kKey + "," + kBubbleBath);
  ASSERT_TRUE(a.is_object());
  EXPECT_EQ(a["success"], true);
  EXPECT_TRUE(a["master_id"].is_number_integer());
  EXPECT_EQ(a["banner_version"], 1);
  EXPECT_EQ(a["banner_align"], -1);
  EXPECT_EQ(a["image_h"], "banner_h.png");
  EXPECT_EQ(a["image_v"], "banner_v.png");

  const json& banners = a["banners"];
  // The count must agree with the list itself; the number is checked on its own afterwards, so a
  // wrong count and a wrong selection fail on different lines.
  ASSERT_EQ(banners["total"], banners["games"].size());
  EXPECT_EQ(banners["total"], 5);
  for (const json& g : banners["games"]) {
    EXPECT_TRUE(g["game_id"].is_string()) << g;
    EXPECT_TRUE(g["campaign_id"].is_number_integer()) << g;
    EXPECT_TRUE(g["name"].is_string() && g["market_url"].is_string()) << g;
    EXPECT_EQ(g["icon"].get<std::string>().substr(g["icon"].get<std::string>().size() - 4), ".png");
  }

  const json& more = a["moreapps"];
  ASSERT_EQ(more["total"], more["games"].size());
  EXPECT_EQ(more["total"], 13) << "fourteen games less the installed one";
  std::set<std::string> keys;
  for (const json& g : more["games"]) {
    for (const char* f : {"campaign_id", "id_game", "priority", "featured"}) EXPECT_TRUE(g[f].is_number_integer()) << f;
    for (const char* f : {"title", "icon_url", "icon_last_update", "market_url"}) EXPECT_TRUE(g[f].is_string()) << f;
    // rfind with position 0 only looks at the start, so this asks whether the address begins with
    // the server's own upload folder.
    EXPECT_EQ(g["icon_url"].get<std::string>().rfind(server.url("images/uploads/"), 0), 0u) << g["icon_url"];
    EXPECT_NE(g["title"], "Bubble Bath Pets");
    // Campaign and game id together make the key, for example 7001_101; neither is required to be
    // unique by itself.
    keys.insert(std::to_string(g["campaign_id"].get<int>()) + "_" + std::to_string(g["id_game"].get<int>()));
  }
  EXPECT_EQ(keys.size(), 13u) << "every catalogue key is unique";

  // One device keeps its master id; another gets its own.
  json again = fetchJson(server, "getAuth/index&key=" + kKey + "&install=false&udid=device-1&instantiate=true");
  // The same game key with another device id: a different master id shows that it hangs on the
  // device, not on the key.
  json other = fetchJson(server, "getAuth/index&key=" + kKey + "&install=true&udid=device-2&instantiate=true");
  EXPECT_EQ(again["master_id"], a["master_id"]);
  EXPECT_NE(other["master_id"], a["master_id"]);
}

TEST_F(PromoServer, CatalogueCampaignsAndAnUnknownKey) {
  PromoServerProcess server;
  ASSERT_TRUE(server.running()) << server.stderrText();
  // Only the game's own key is listed as installed here, and that removes nothing, so all fourteen
  // titles stay.
  json catalogue = fetchJson(server, "campaign/viewMoreapps&key=" + kKey + "&installed_games=" + kKey);
  EXPECT_EQ(catalogue["total"], 14);
  ASSERT_EQ(catalogue["games"].size(), 14u);
  EXPECT_EQ(catalogue["games"][0]["title"], "Bubble Bath Pets") << "highest priority first";

  // Each campaign set starts one game further on, so the banner shows new games.
  json first = fetchJson(server, "campaign/view&key=" + kKey + "&installed_games=" + kKey);
  // The same request twice in a row: the server keeps its place between them, so the second game
  // of the first set opens the second set. The order of these two requests matters.
  json second = fetchJson(server, "campaign/view&key=" + kKey + "&installed_games=" + kKey);
  ASSERT_EQ(first["games"].size(), 5u);
  EXPECT_EQ(first["games"][1]["game_id"], second["games"][0]["game_id"]);

  // An unknown key still gets a well-formed answer: success is false and the master id is 0, the
  // value a client also reports when it has none.
  json auth = fetchJson(server, "getAuth/index&key=ffffffffffffffffffffffffffffffff&install=true&udid=x");
  EXPECT_EQ(auth["success"], false);
  EXPECT_EQ(auth["master_id"], 0);
  json noList = fetchJson(server, "campaign/viewMoreapps&key=nope");
  EXPECT_FALSE(noList.contains("games"));
}

TEST_F(PromoServer, EveryImageTheAnswersNameIsServedInItsFormat) {
  PromoServerProcess server;
  ASSERT_TRUE(server.running()) << server.stderrText();
  // The installed list is empty, so the catalogue part names all fourteen icons and none goes
  // untested.
  json a = fetchJson(server, "getAuth/index&key=" + kKey + "&install=true&udid=d&instantiate=true&installed_games=");
  std::vector<std::pair<std::string, std::string>> images;  // address, signature
  // Backgrounds and banner icons are bare file names, to be joined to the upload folder, and are
  // PNG. The catalogue gives full addresses instead, and its icons are JPEG.
  for (const char* bg : {"image_h", "image_v"})
    images.emplace_back(server.url("images/uploads/" + a[bg].get<std::string>()), "\x89PNG");
  json campaign = fetchJson(server, "campaign/view&key=" + kKey);
  for (const json& g : campaign["games"])
    images.emplace_back(server.url("images/uploads/" + g["icon"].get<std::string>()), "\x89PNG");
  for (const json& g : a["moreapps"]["games"]) images.emplace_back(g["icon_url"], "\xff\xd8\xff");
  EXPECT_EQ(images.size(), 2u + 5u + 14u);
  for (const auto& [url, signature] : images) {
    HttpResult r = fetch(url, Http::binaryOptions());
    ASSERT_TRUE(r.ok) << url << ": " << r.error;
    EXPECT_GT(r.body.size(), 1000u) << url;
    // Compares the leading bytes of the body with the format's signature, so a text error page
    // sent with a good status would fail.
    EXPECT_EQ(r.body.compare(0, signature.size(), signature), 0) << url;
  }
  EXPECT_EQ(fetch(server.url("images/uploads/none.png")).status, 404);
  // %2F is an encoded slash: once decoded, the name would point one folder above the uploads. It
  // must get the same 404 as a name that does not exist.
  EXPECT_EQ(fetch(server.url("images/uploads/..%2Fgames.json")).status, 404);
}

TEST_F(PromoServer, TheLogHoldsEachRequestWithItsExactQueryAndBodyInOrder) {
  // The impression is made to fail so that the log is also checked for a request answered with an
  // error.
  PromoServerProcess server({"--fault", "impression=500"});
  ASSERT_TRUE(server.running()) << server.stderrText();
  // The slash before the first & is part of the request. The log must keep it in the target, while
  // the route is still recognised as an impression.
  std::string impressionV1 =
      "index.php?r=sendData/impression/&id_campaigns=7001_101,7002_102&master_id=0&device_id=null";
  std::string catalogueClick =
      "index.php?r=sendData/moreappsClick&id_campaign=7003&game_id=103&master_id=5&device_id=a%2Fb%20c";
  fetch(server.url(impressionV1));
  fetch(server.url(catalogueClick));
  // The same device id as in the click above, this time as a form, where the client does the
  // escaping.
  platform::FormFields form = {{"id_game", "104"}, {"device_id", "a/b c"}, {"creative_id", "7004"}, {"master_id", "5"}};
  fetch(server.url("index.php?r=sendData/click"), {}, &form);
  fetch(server.url("nowhere?x=1"));

  auto log = server.requests();
  ASSERT_EQ(log.size(), 4u);
  // The target is the raw request, escapes and all, whereas the query holds decoded name and value
  // pairs in the order they were sent.
  EXPECT_EQ(log[0]["target"], "/" + impressionV1);
  EXPECT_EQ(log[0]["route"], "impression");
  EXPECT_EQ(log[0]["fault"], "500");
  EXPECT_EQ(log[0]["query"], json::parse(R"([["r","sendData/impression/"],["id_campaigns","7001_101,7002_102"],
                                            ["master_id","0"],["device_id","null"]])"));
  EXPECT_EQ(log[1]["target"], "/" + catalogueClick);
  EXPECT_EQ(log[1]["route"], "catalogue-click");
  // Position 0 is the r parameter, so device_id is at 4; a%2Fb%20c has become a/b c.
  EXPECT_EQ(log[1]["query"][4], json::parse(R"(["device_id","a/b c"])"));
  EXPECT_EQ(log[2]["method"], "POST");
  EXPECT_EQ(log[2]["route"], "click");
  // The body stays as it was sent, with the space as + in the form manner, while the form field
  // holds the decoded pairs.
  EXPECT_EQ(log[2]["body"], "id_game=104&device_id=a%2Fb+c&creative_id=7004&master_id=5");
  EXPECT_EQ(log[2]["form"], json::parse(R"([["id_game","104"],["device_id","a/b c"],["creative_id","7004"],
                                           ["master_id","5"]])"));
  EXPECT_EQ(log[3]["route"], "unknown");
  // Numbering starts at 1 and has no gaps, and a request for an unknown address takes a number
  // too.
  for (std::size_t i = 0; i < log.size(); ++i) EXPECT_EQ(log[i]["seq"], i + 1);
}

TEST_F(PromoServer, PrivacyPageAndConsentAnswer) {
  PromoServerProcess server;
  ASSERT_TRUE(server.running()) << server.stderrText();
  HttpResult page = fetch(server.url("privacy.mobile.html"));
  ASSERT_TRUE(page.ok) << page.error;
  EXPECT_GT(page.body.size(), 3000u) << "long enough to count as a policy";
  for (const char* says :
       {"<body>", "</body>", "child", "hashed", "installed", "advertising identifier", "privacy@studio.example"})
    EXPECT_NE(page.body.find(says), std::string::npos) << says;
  json consent = json::parse(fetch(server.url("cookie.privacy.php")).body);
  EXPECT_EQ(consent["ans"], true);
  for (const char* f : {"text_msg", "learn_more_msg", "learn_more_link", "okay_button_msg"})
    EXPECT_TRUE(consent[f].is_string()) << f;
  // The link is a full address that can be fetched as it stands; the last log line then proves
  // that it led to the learn-more route.
  EXPECT_TRUE(fetch(consent["learn_more_link"]).ok);
  EXPECT_EQ(server.requests().back()["route"], "learn-more");
}

// The policy page and the consent answer come in the language the request asks for first
// that the server has (English, German, Spanish), by its whole tag or its language alone,
// else in English; the log keeps what was asked. A header that could end the request's
// headers is not sent at all.
TEST_F(PromoServer, ThePolicyAndTheConsentAnswerComeInTheLanguageAskedOrInEnglish) {
  PromoServerProcess server;
  ASSERT_TRUE(server.running()) << server.stderrText();
  // The Accept-Language value to send, a phrase found in the expected page, the expected button
  // text, and whether the log should show the language at all.
  struct Case {
    const char* asked;
    const char* page;
    const char* okay;
    bool logged;
  };
  // French is not on offer, so in the third case German wins with 0.8 over English with 0.1,
  // although it is not listed first. In the fifth, q=0 rules German out and Portuguese is not
  // there, which leaves English. es-MX is met by plain Spanish.
  const Case cases[] = {
      {"de, en;q=0.5", "Datenschutzhinweise für Eltern", "OK", true},
      {"es-MX, es;q=0.9, en;q=0.5", "política de privacidad para padres", "Aceptar", true},
      {"fr;q=0.3, de;q=0.8, en;q=0.1", "Datenschutzhinweise für Eltern", "OK", true},
      {"ja, en;q=0.5", "privacy policy for parents", "Okay", true},
      {"de;q=0, pt-BR", "privacy policy for parents", "Okay", true},
      {"", "privacy policy for parents", "Okay", false},
      {"de\r\nX-Injected: 1", "privacy policy for parents", "Okay", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    HttpOptions options;
    options.acceptLanguage = c.asked;
    const HttpResult page = fetch(server.url("privacy.mobile.html"), options);
    ASSERT_TRUE(page.ok) << page.error;
    EXPECT_GT(page.body.size(), 3000u);
    EXPECT_NE(page.body.find(c.page), std::string::npos);
    const json consent = json::parse(fetch(server.url("cookie.privacy.php"), options).body);
    EXPECT_EQ(consent["ans"], true);
    // German says OK and English says Okay, so the button text alone tells the two apart.
    EXPECT_EQ(consent["okay_button_msg"], c.okay);
    EXPECT_TRUE(consent["learn_more_link"].is_string());
    // The consent answer was fetched last, so this is its line and not the page's.
    const json logged = server.requests().back();
    if (c.logged) EXPECT_EQ(logged["language"], c.asked);
    else EXPECT_FALSE(logged.contains("language"));
  }
}

TEST_F(PromoServer, ARequestMayAskForAFaultOfItsOwn) {
  PromoServerProcess server({"--fault", "consent=ans-false"});
  ASSERT_TRUE(server.running()) << server.stderrText();
  // The request's own fault beats the plan: the server would answer false here, yet the body is
  // exactly the bare form with ans true and no other field.
  EXPECT_EQ(json::parse(fetch(server.url("cookie.privacy.php?fault=bare")).body), json({{"ans", true}}));
  EXPECT_EQ(server.requests().back()["fault"], "bare");
  // The mode none lifts the planned fault for this one request; the request after it, without a
  // mode, meets the plan again.
  EXPECT_EQ(json::parse(fetch(server.url("cookie.privacy.php?fault=none")).body)["ans"], true);
  EXPECT_EQ(json::parse(fetch(server.url("cookie.privacy.php")).body)["ans"], false);  // the plan otherwise
  // A mode that does not apply to the route, or no mode at all, leaves the plan.
  EXPECT_EQ(json::parse(fetch(server.url("cookie.privacy.php?fault=short-page")).body)["ans"], false);
  EXPECT_EQ(json::parse(fetch(server.url("cookie.privacy.php?fault=nonsense")).body)["ans"], false);
  // The plan names no fault for the policy page, so the short page comes from the request alone.
  EXPECT_LT(fetch(server.url("privacy.mobile.html?fault=short-page")).body.size(), 3000u);
}

// What a client sees of each fault mode.
TEST_F(PromoServer, EachFaultModeFailsTheWayItSays) {
  // Several modes can look the same from outside: refuse, hang, slow and truncated all end as
  // NoAnswer. The switch further down has one check for each of these outcomes.
  enum class Seen {
    NoAnswer,
    Status500,
    NotJson,
    Oversized,
    SuccessFalse,
    TotalMismatch,
    Short,
    NoBodyTag,
    AnsFalse,
    Bare,
    Damaged,
    Deep,
    HugePicture,
    ManyScans,
    ManyGames
  };
  // The fault is written route=mode, as on the command line, and the path must lead to that route,
  // or the fault would not show.
  struct Case {
    const char* fault;
    std::string path;
    Seen seen;
  } cases[] = {
      {"auth=refuse", "index.php?r=getAuth/index&key=" + kKey, Seen::NoAnswer},
      {"catalogue=hang", "index.php?r=campaign/viewMoreapps&key=" + kKey, Seen::NoAnswer},
      {"campaign=slow", "index.php?r=campaign/view&key=" + kKey, Seen::NoAnswer},
      {"click=truncated", "index.php?r=sendData/click", Seen::NoAnswer},
      {"images=truncated", "images/uploads/dino_dig.png", Seen::NoAnswer},
      {"catalogue-click=500", "index.php?r=sendData/moreappsClick", Seen::Status500},
      {"catalogue-impression=not-json", "index.php?r=sendData/moreappsImpression", Seen::NotJson},
      {"consent=oversized", "cookie.privacy.php", Seen::Oversized},
      {"images=oversized", "images/uploads/dino_dig.png", Seen::Oversized},
      {"auth=success-false", "index.php?r=getAuth/index&key=" + kKey, Seen::SuccessFalse},
      {"auth=total-mismatch", "index.php?r=getAuth/index&key=" + kKey, Seen::TotalMismatch},
      {"catalogue=total-mismatch", "index.php?r=campaign/viewMoreapps&key=" + kKey, Seen::TotalMismatch},
      {"policy=short-page", "privacy.mobile.html", Seen::Short},
      {"policy=no-body", "privacy.mobile.html", Seen::NoBodyTag},
      {"consent=ans-false", "cookie.privacy.php", Seen::AnsFalse},
      {"consent=bare", "cookie.privacy.php", Seen::Bare},
      {"images=corrupt", "images/uploads/dino_dig.png", Seen::Damaged},
      {"auth=deep", "index.php?r=getAuth/index&key=" + kKey, Seen::Deep},
      {"consent=deep", "cookie.privacy.php", Seen::Deep},
      {"images=huge-pictures", "images/uploads/dino_dig.jpg", Seen::HugePicture},
      {"images=many-scans", "images/uploads/dino_dig.jpg", Seen::ManyScans},
      {"catalogue=many-games", "index.php?r=campaign/viewMoreapps&key=" + kKey, Seen::ManyGames},
      {"campaign=many-games", "index.php?r=campaign/view&key=" + kKey, Seen::ManyGames},
  };
  // The faults of one server never share a route, so a few servers cover them all.
  std::vector<std::vector<const Case*>> groups;
  // Puts each case into the first group that has no fault for its route yet. auth=refuse and
  // auth=deep therefore land on different servers, while auth=refuse and catalogue=hang share one.
  // The images route has the most cases, five, so five servers are enough.
  for (const Case& c : cases) {
    std::string route = std::string(c.fault).substr(0, std::string(c.fault).find('='));
    // The = is part of the comparison: without it, catalogue would also match catalogue-click and
    // catalogue-impression, which are routes of their own.
    auto fits = [&](const std::vector<const Case*>& g) {
      for (const Case* o : g)
        if (std::string(o->fault).rfind(route + "=", 0) == 0) return false;
      return true;
    };
    auto it = std::find_if(groups.begin(), groups.end(), fits);
    // Takes the iterator that insert returns, since adding a group may move the others and leave
    // the old one invalid.
    if (it == groups.end()) it = groups.insert(groups.end(), std::vector<const Case*>{});
    it->push_back(&c);
  }
  // A server without faults supplies the undamaged picture that the corrupt case is compared with.
  PromoServerProcess plain;
  std::string cleanImage = fetch(plain.url("images/uploads/dino_dig.png"), Http::binaryOptions()).body;
  for (const auto& group : groups) {
    // The hang lasts far longer than the 1.5 s the client waits for such cases, and the oversized
    // answer is made larger than the client accepts.
    std::vector<std::string> args = {"--hang-seconds", "30", "--drip-rate", "2", "--oversized-bytes", "12000000"};
    for (const Case* c : group) {
      args.push_back("--fault");
      args.push_back(c->fault);
    }
    PromoServerProcess server(args);
    ASSERT_TRUE(server.running()) << server.stderrText();
    for (const Case* c : group) {
      HttpOptions quick = Http::binaryOptions();
      // Faults that never answer end the wait early; the large answers take their time.
      quick.totalTimeoutMs = c->seen == Seen::NoAnswer ? 1500 : 15000;
      platform::FormFields form = {{"id_game", "1"}};
      // Only the click route is posted to; the prefix with its = keeps catalogue-click a GET.
      bool post = std::string(c->fault).rfind("click=", 0) == 0;
      HttpResult r = fetch(server.url(c->path), quick, post ? &form : nullptr);
      // Read before the switch, because some cases below fetch more pictures and would put their
      // own lines last.
      const json logged = server.requests().back();
      // Pictures and failed answers are not JSON, so parsing must not throw; the result is then
      // discarded, and the cases that need a body look into it.
      json body = json::parse(r.body, nullptr, false);
      switch (c->seen) {
        case Seen::NoAnswer:
          EXPECT_FALSE(r.ok) << c->fault;
          EXPECT_FALSE(r.error.empty()) << c->fault;
          break;
        case Seen::Status500:
          EXPECT_EQ(r.status, 500) << c->fault;
          EXPECT_FALSE(r.ok) << c->fault;
          break;
        case Seen::NotJson:
          EXPECT_TRUE(r.ok) << c->fault;
          EXPECT_TRUE(body.is_discarded()) << c->fault;
          break;
        case Seen::Oversized:
          EXPECT_FALSE(r.ok) << c->fault;
          // The message shows that the client itself stopped at its size limit; a dropped
          // connection would also make the request fail.
          EXPECT_NE(r.error.find("larger than"), std::string::npos) << c->fault << ": " << r.error;
          break;
        case Seen::SuccessFalse:
          EXPECT_EQ(body["success"], false) << c->fault;
          EXPECT_FALSE(body.contains("moreapps")) << c->fault;
          break;
        case Seen::TotalMismatch: {
          // The auth answer carries the catalogue under moreapps, while the catalogue route has
          // the total and the games at the top.
          const json& list = body.contains("moreapps") ? body["moreapps"] : body;
          EXPECT_GT(list["total"].get<int>(), static_cast<int>(list["games"].size())) << c->fault;
          break;
        }
        case Seen::Short:
          EXPECT_TRUE(r.ok && r.body.size() < 3000) << c->fault;
          break;
        case Seen::NoBodyTag:
          // The page keeps its full length, so only the missing tags set it apart from a good one.
          EXPECT_TRUE(r.ok && r.body.size() > 3000) << c->fault;
          EXPECT_EQ(r.body.find("<body>"), std::string::npos) << c->fault;
          EXPECT_EQ(r.body.find("</body>"), std::string::npos) << c->fault;
          break;
        case Seen::AnsFalse:
          EXPECT_EQ(body["ans"], false) << c->fault;
          break;
        case Seen::Bare:
          EXPECT_EQ(body, json({{"ans", true}})) << c->fault;
          break;
        case Seen::Deep: {
          // The answer as usual, with a field nested 150 000 deep ahead of it.
          ASSERT_TRUE(r.ok) << c->fault;
          // The body must begin with 150000 opening brackets followed at once by a closing one,
          // which puts the nested field first.
          EXPECT_EQ(r.body.rfind("{\"nested\":" + std::string(150000, '[') + "]", 0), 0u) << c->fault;
          // A path starting with i is index.php, the auth answer; the other deep case is the
          // consent answer. The usual field must still follow the nesting.
          EXPECT_NE(r.body.find(c->path[0] == 'i' ? "\"success\":true" : "\"ans\":true"), std::string::npos);
          break;
        }
        case Seen::HugePicture:
        case Seen::ManyScans: {
          ASSERT_TRUE(r.ok) << c->fault << ": " << r.error;
          // Only the header is read: 4096 by 4096 is over 16 million pixels, packed into less than
          // 1 MiB, so the size in bytes gives no hint of the cost of decoding.
          const auto header = platform::readImageHeader(r.body);
          ASSERT_TRUE(header) << c->fault;
          EXPECT_EQ(header->width, 4096) << c->fault;
          EXPECT_EQ(header->height, 4096) << c->fault;
          EXPECT_LT(r.body.size(), 1u << 20) << "small in bytes";
          // Counts the start-of-scan markers of the JPEG. Inside the compressed data a 0xFF byte
          // is followed by a stuffed zero, so picture data is not mistaken for a marker.
          std::size_t scans = 0;
          for (std::size_t at = r.body.find("\xff\xda"); at != std::string::npos; at = r.body.find("\xff\xda", at + 2))
            ++scans;
          if (c->seen == Seen::ManyScans) {
            EXPECT_EQ(scans, 497u) << "under the decoders' limit of 500";
            EXPECT_NE(r.body.find("\xff\xc2"), std::string::npos) << "progressive";
          }
          // The fault holds for the whole images route, so the PNG from the same server is just as
          // wide.
          const HttpResult png = fetch(server.url("images/uploads/dino_dig.png"), quick);
          EXPECT_EQ(platform::readImageHeader(png.body)->width, 4096) << c->fault;
          break;
        }
        case Seen::ManyGames: {
          ASSERT_TRUE(r.ok) << c->fault << ": " << r.error;
          // 2 MiB over 10000 games leaves about 209 bytes for each, so longer entries could push
          // the answer past the cap.
          EXPECT_LT(r.body.size(), 2u << 20) << c->fault << ": within the client's answer cap";
          ASSERT_EQ(body["games"].size(), 10000u) << c->fault;
          EXPECT_EQ(body["total"], 10000) << c->fault;
          // The catalogue names a game by the number id_game and the campaign by the text game_id;
          // either one joined to the campaign id has to be unique among all 10000.
          std::set<std::string> pairs;
          for (const json& g : body["games"])
            pairs.insert(
                std::to_string(g["campaign_id"].get<int>()) + "_" +
                (g.contains("id_game") ? std::to_string(g["id_game"].get<int>()) : g["game_id"].get<std::string>()));
          EXPECT_EQ(pairs.size(), 10000u) << c->fault << ": each game its own";
          // Each copy's icon is a picture of its own address, drawn as its original.
          const json& last = body["games"].back();
          const std::string icon = last.contains("icon_url")
                                       ? last["icon_url"].get<std::string>()
                                       : server.url("images/uploads/" + last["icon"].get<std::string>());
          const HttpResult picture = fetch(icon + "?fault=none", quick);  // whatever the images' fault
          ASSERT_TRUE(picture.ok) << icon << ": " << picture.error;
          EXPECT_TRUE(platform::readImageHeader(picture.body)) << icon;
          break;
        }
        case Seen::Damaged:
          ASSERT_TRUE(r.ok) << c->fault;
          // The damage keeps the length and the first 64 bytes, so the picture still passes for a
          // PNG by its header and differs only further in.
          EXPECT_EQ(r.body.size(), cleanImage.size());
          EXPECT_EQ(r.body.substr(0, 64), cleanImage.substr(0, 64)) << "the header stays";
          EXPECT_NE(r.body, cleanImage);
          break;
      }
      // The log names the mode alone, the part after the =, so auth=refuse is logged as refuse.
      EXPECT_EQ(logged["fault"], std::string(c->fault).substr(std::string(c->fault).find('=') + 1));
    }
    // stop() waits until the process has ended. Hangs are set to 30 s, so finishing within 5 s
    // means that the server cut them short.
    auto stopped = std::chrono::steady_clock::now();
    server.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(5))
        << "hanging answers end with the server";
  }
}

TEST_F(PromoServer, HangsAClientGaveUpOnFreeTheServerForTheOtherRoutes) {
  PromoServerProcess server({"--fault", "images=hang", "--hang-seconds", "60", "--threads", "4"});
  ASSERT_TRUE(server.running()) << server.stderrText();
  // More abandoned hangs than the server has threads, one after the other.
  HttpOptions impatient = Http::binaryOptions();
  impatient.totalTimeoutMs = 300;
  // Eight requests given up after 300 ms each, against four threads. If an abandoned hang kept its
  // thread for the full 60 s, the first four would use them all up.
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(fetch(server.url("images/uploads/dino_dig.png"), impatient).ok);
  // One line for each request: running into the time limit does not make the client try again.
  EXPECT_EQ(server.requests().size(), 8u);
  HttpOptions prompt;
  prompt.totalTimeoutMs = 3000;
  // A different route, with 3 s to answer, is far below the 60 s hang and so succeeds only if a
  // thread is free.
  HttpResult r = fetch(server.url("cookie.privacy.php"), prompt);
  EXPECT_TRUE(r.ok) << r.error;
}

TEST_F(PromoServer, ACommandLineItCannotServeIsRefused) {
  // In order: a mode the route does not have, an unknown route, a fault without a mode, a port
  // above 65535, a certificate without its key, a data folder that does not exist, and an unknown
  // option.
  for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{{"--fault", "auth=ans-false"},
                                                                            {"--fault", "nowhere=hang"},
                                                                            {"--fault", "auth"},
                                                                            {"--port", "70000"},
                                                                            {"--tls-cert", "x.pem"},
                                                                            {"--data", "/nonexistent"},
                                                                            {"--what"}}) {
    PromoServerProcess server(bad);
    EXPECT_FALSE(server.running()) << bad[0];
    // The helper's constructor notices that the process ended before it wrote a port, and keeps
    // its exit code.
    EXPECT_EQ(server.exitCode(), 2) << bad[0];
  }
}

// A certificate authority and a server certificate for 127.0.0.1, made for this test.
std::string makeCertificates(const std::string& dir) {
  // The steps are joined by &&, so the first failure ends the chain and shows in the exit status.
  // The address goes into subjectAltName because clients match an IP address there and not against
  // the common name.
  std::string cmd = "cd '" + dir +
                    "' && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=test-ca -keyout ca.key "
                    "-out ca.pem && openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout server.key "
                    "-out server.csr && printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\\n' > san.ext && "
                    "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 "
                    "-extfile san.ext -out server.pem";
  cmd += " > openssl.log 2>&1";
  // An empty string stands for failure, which the caller asserts on before it starts a server.
  return std::system(cmd.c_str()) == 0 ? dir : "";  // NOLINT(cert-env33-c): a fixed command in our own folder
}

TEST_F(PromoServer, OverTlsItIsTrustedWithItsOwnAuthorityOnly) {
  // mkdtemp writes the final name into this array, so it cannot be a string literal.
  char tmpl[] = "/tmp/promo-tls-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  ASSERT_FALSE(makeCertificates(dir).empty()) << "openssl failed in " << dir;
  PromoServerProcess server({"--tls-cert", dir + "/server.pem", "--tls-key", dir + "/server.key"});
  ASSERT_TRUE(server.running()) << server.stderrText();
  std::string url = server.base("https") + "index.php?r=getAuth/index&key=" + kKey + "&install=true&udid=tls";

  HttpOptions trusting;
  trusting.caFile = dir + "/ca.pem";
  HttpResult ok = fetch(url, trusting);
  ASSERT_TRUE(ok.ok) << ok.error;
  json a = json::parse(ok.body);
  EXPECT_EQ(a["success"], true);
  // The addresses inside the answer must start with https as well, or the client would fetch the
  // pictures over plain HTTP.
  EXPECT_EQ(a["moreapps"]["games"][0]["icon_url"].get<std::string>().rfind(server.base("https"), 0), 0u)
      << "image addresses keep the scheme";

  // The same address without the test's authority file: the handshake fails, so there is an error
  // text but no HTTP status, which stays 0.
  HttpResult refused = fetch(url);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.status, 0);
  EXPECT_NE(refused.error.find("certificate"), std::string::npos) << refused.error;
  // The single line belongs to the first request.
  EXPECT_EQ(server.requests().size(), 1u) << "the untrusted connection never sent its request";
  // This folder was made by the test, apart from the server's own scratch folder, so the helper
  // does not remove it.
  std::filesystem::remove_all(dir);
}

}  // namespace

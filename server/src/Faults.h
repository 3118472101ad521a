#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace promoserver {

// What the server answers, one name each for the request log and the --fault option.
enum class Route {
  Auth,                 // index.php?r=getAuth/index
  Catalogue,            // index.php?r=campaign/viewMoreapps
  Campaign,             // index.php?r=campaign/view
  CatalogueClick,       // index.php?r=sendData/moreappsClick
  CatalogueImpression,  // index.php?r=sendData/moreappsImpression
  Impression,           // index.php?r=sendData/impression (both banner versions)
  Click,                // index.php?r=sendData/click (form POST)
  Images,               // images/uploads/NAME
  Policy,               // privacy.mobile.html
  Consent,              // cookie.privacy.php
  LearnMore,            // learn-more (the consent bar's report)
  Unknown,              // anything else: 404
};

enum class Fault {
  None,
  Refuse,         // the connection is closed without an answer
  Hang,           // no answer until the hang time is over, then the connection closes
  Slow,           // the answer drips out a few bytes a second
  Status500,      // status 500 with a JSON error
  NotJson,        // an HTML error page with status 200
  Truncated,      // half the announced body, then the connection closes
  Oversized,      // an endless body (past any client's cap)
  SuccessFalse,   // `success` false (and no games)
  TotalMismatch,  // `total` larger than the length of `games`
  ShortPage,      // a policy page shorter than a usable policy
  NoBody,         // the policy page without its <body> and </body> tags
  AnsFalse,       // the consent-zone answer says no consent is needed
  Bare,           // the consent-zone answer says consent is needed, without the bar's texts
  Corrupt,        // an image whose header is right and whose data is damaged
  Deep,           // a JSON answer with a field nested far deeper than any record (150 000 levels)
  HugePictures,   // every image a valid 4096 x 4096 picture of its kind, small in bytes
  ManyScans,      // every image a progressive JPEG of about 500 scans, slow to decode
  ManyGames,      // the catalogue and every campaign set hold thousands of games (10 000)
};

const char* routeName(Route route);
const char* faultName(Fault fault);
// The mode of a name, when there is one of that name.
std::optional<Fault> faultNamed(const std::string& name);
std::vector<Route> allRoutes();
// Whether a mode makes sense for a route (success false only where there is JSON, and
// so on).
bool faultApplies(Route route, Fault fault);

// The fault chosen for each route at start.
class FaultPlan {
 public:
  // Takes "ROUTE[,ROUTE...]=MODE" ("api" stands for the seven index.php routes, "all"
  // for every route the mode applies to). Returns an error text, empty on success.
  std::string add(const std::string& rule);
  Fault of(Route route) const;
  std::string describe() const;  // "auth=hang images=slow", empty when there is none

 private:
  std::map<Route, Fault> m_faults;
};

}  // namespace promoserver

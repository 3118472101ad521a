/*
 * Keeps a plan of which fault each route should show, filled from text rules such as
 * "auth,click=slow". Two tables tie the enum values to their names and serve lookups in both
 * directions. A rule is split into routes and a mode, each pair is checked against the kinds of
 * answer that the mode makes sense for, and the result is stored per route. Asking for a route
 * without an entry gives no fault.
 */
#include "Faults.h"

#include <utility>

namespace promoserver {
namespace {

// Route::Unknown has no row, so rules cannot name it, allRoutes leaves it out and routeName
// answers with its fallback.
const std::pair<Route, const char*> kRoutes[] = {
    {Route::Auth, "auth"},
    {Route::Catalogue, "catalogue"},
    {Route::Campaign, "campaign"},
    {Route::CatalogueClick, "catalogue-click"},
    {Route::CatalogueImpression, "catalogue-impression"},
    {Route::Impression, "impression"},
    {Route::Click, "click"},
    {Route::Images, "images"},
    {Route::Policy, "policy"},
    {Route::Consent, "consent"},
    {Route::LearnMore, "learn-more"},
};

const std::pair<Fault, const char*> kFaults[] = {
    {Fault::None, "none"},
    {Fault::Refuse, "refuse"},
    {Fault::Hang, "hang"},
    {Fault::Slow, "slow"},
    {Fault::Status500, "500"},
    {Fault::NotJson, "not-json"},
    {Fault::Truncated, "truncated"},
    {Fault::Oversized, "oversized"},
    {Fault::SuccessFalse, "success-false"},
    {Fault::TotalMismatch, "total-mismatch"},
    {Fault::ShortPage, "short-page"},
    {Fault::NoBody, "no-body"},
    {Fault::AnsFalse, "ans-false"},
    {Fault::Bare, "bare"},
    {Fault::Corrupt, "corrupt"},
    {Fault::Deep, "deep"},
    {Fault::HugePictures, "huge-pictures"},
    {Fault::ManyScans, "many-scans"},
    {Fault::ManyGames, "many-games"},
};

bool isApi(Route r) {
  return r == Route::Auth || r == Route::Catalogue || r == Route::Campaign || r == Route::CatalogueClick ||
         r == Route::CatalogueImpression || r == Route::Impression || r == Route::Click;
}

// Empty pieces are kept: "a,,b" gives three, and an empty text gives one empty piece, which add()
// then reports as an unknown route.
std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find(sep, start);
    out.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

}  // namespace

const char* routeName(Route route) {
  for (const auto& [r, name] : kRoutes)
    if (r == route) return name;
  return "unknown";
}

const char* faultName(Fault fault) {
  for (const auto& [f, name] : kFaults)
    if (f == fault) return name;
  return "none";
}

// An empty result means an unknown name, which stays distinct from the valid mode "none".
std::optional<Fault> faultNamed(const std::string& name) {
  for (const auto& [f, n] : kFaults)
    if (name == n) return f;
  return std::nullopt;
}

std::vector<Route> allRoutes() {
  std::vector<Route> out;
  for (const auto& [r, name] : kRoutes) out.push_back(r);
  return out;
}

bool faultApplies(Route route, Fault fault) {
  // Wider than the "api" group: consent and learn-more take the JSON faults too, yet
  // "api=not-json" leaves them alone.
  bool json = isApi(route) || route == Route::Consent || route == Route::LearnMore;
  bool listing = route == Route::Auth || route == Route::Catalogue || route == Route::Campaign;
  switch (fault) {
    // None counts as applicable so that a later rule can switch a fault off: after "all=slow",
    // "auth=none" returns that one route to normal.
    case Fault::None:
    case Fault::Refuse:
    case Fault::Hang:
    case Fault::Slow:
    case Fault::Status500:
    case Fault::Truncated:
    case Fault::Oversized:
      return route != Route::Unknown;
    case Fault::NotJson:
    case Fault::SuccessFalse:
    case Fault::Deep:
      return json;
    case Fault::TotalMismatch:
    case Fault::ManyGames:
      return listing;
    case Fault::ShortPage:
    case Fault::NoBody:
      return route == Route::Policy;
    case Fault::AnsFalse:
    case Fault::Bare:
      return route == Route::Consent;
    case Fault::Corrupt:
    case Fault::HugePictures:
    case Fault::ManyScans:
      return route == Route::Images;
  }
  // The switch has no default, so a compiler can warn when a new mode is not handled; a value that
  // matches no case applies nowhere.
  return false;
}

// Returns an empty string on success, otherwise the message to show. A later rule for the same
// route replaces the earlier one.
std::string FaultPlan::add(const std::string& rule) {
  std::size_t eq = rule.find('=');
  if (eq == std::string::npos) return "a fault is ROUTE=MODE: " + rule;
  std::string modeName = rule.substr(eq + 1);
  const std::optional<Fault> named = faultNamed(modeName);
  if (!named) return "unknown fault mode: " + modeName;
  const Fault fault = *named;
  for (const std::string& routeText : split(rule.substr(0, eq), ',')) {
    if (routeText == "all" || routeText == "api") {
      // Group words skip the routes a mode does not fit, so "all=corrupt" sets images alone, while
      // a route given by name with an unfitting mode is an error.
      for (Route r : allRoutes())
        if ((routeText == "all" || isApi(r)) && faultApplies(r, fault)) m_faults[r] = fault;
      continue;
    }
    bool found = false;
    for (const auto& [r, name] : kRoutes) {
      if (routeText != name) continue;
      found = true;
      if (!faultApplies(r, fault))
        return std::string("fault mode ") + faultName(fault) + " does not apply to route " + name;
      m_faults[r] = fault;
    }
    if (!found) return "unknown route: " + routeText;
  }
  return {};
}

Fault FaultPlan::of(Route route) const {
  auto it = m_faults.find(route);
  return it == m_faults.end() ? Fault::None : it->second;
}

// Gives the active faults in the same ROUTE=MODE form that add() reads, separated by spaces;
// routes set back to none are left out.
std::string FaultPlan::describe() const {
  std::string out;
  for (const auto& [r, f] : m_faults) {
    if (f == Fault::None) continue;
    if (!out.empty()) out += ' ';
    out += std::string(routeName(r)) + "=" + faultName(f);
  }
  return out;
}

}  // namespace promoserver

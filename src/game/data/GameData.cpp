#include "game/data/GameData.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include <nlohmann/json.hpp>

namespace game {

namespace embedded {
// The files the build embedded (GameDataText.cpp, made by cmake/EmbedTexts.cmake).
std::string_view gameDataText(std::string_view name);
}  // namespace embedded

// A limit belongs to its own tier. With tiers (30, 5) and (60, 3) and otherwise 1, 30 seconds give
// 5, 31 give 3 and 61 give 1. The first match wins, which is why goldOf insists on rising limits.
int GoldTiers::goldFor(int seconds) const {
  for (const auto& [limit, gold] : within)
    if (seconds <= limit) return gold;
  return otherwise;
}

// Car n sits at index n - 1. The 0 for a number outside the list looks the same as the price of a
// free car, so a caller that must tell them apart has to check carCount.
int GameData::carPrice(int n) const {
  return n >= 1 && n <= carCount() ? cars[static_cast<std::size_t>(n - 1)].price : 0;
}

namespace {

using nlohmann::json;

// Reads members of one object by a path of names; each fault is listed with its path
// and the reading goes on, so one pass reports everything.
class Reader {
 public:
  // Keeps references to the JSON value and the error list, not copies: both must outlive the
  // Reader and every Reader made from it.
  Reader(const json& v, std::string path, std::vector<std::string>& errors)
      : m_v(v), m_path(std::move(path)), m_errors(errors) {}

  Reader at(const std::string& name) const {
    // Static, because the returned Reader refers to it after this call has ended.
    static const json kNone;
    // Paths grow as the reading descends: "cars" from the root, then "cars[0]", then
    // "cars[0].price".
    const std::string path = m_path.empty() ? name : m_path + "." + name;
    if (m_v.is_null()) return {kNone, path, m_errors};  // its parent was reported
    if (!m_v.is_object() || !m_v.contains(name)) {
      fault(path, m_v.is_object() ? "missing" : "in something that is not an object");
      return {kNone, path, m_errors};
    }
    return {m_v.at(name), path, m_errors};
  }
  // Unlike the lookup by name, this does not report a bad index: json::at throws. list calls it
  // only with indexes inside the array.
  Reader at(std::size_t i) const { return {m_v.at(i), m_path + "[" + std::to_string(i) + "]", m_errors}; }
  const json& value() const { return m_v; }
  const std::string& path() const { return m_path; }

  // A finite number from `min` up (and at most `max`).
  double number(double min, double max = 1e9) const {
    // The lower bound stands in for a missing or bad value. It keeps the caller's arithmetic in
    // range, and the fault already listed makes parse refuse the data.
    if (m_v.is_null()) return min;  // reported as missing
    if (!m_v.is_number() || !std::isfinite(m_v.get<double>()) || m_v.get<double>() < min || m_v.get<double>() > max) {
      fault(m_path, "not a number from " + shown(min) + " to " + shown(max));
      return min;
    }
    return m_v.get<double>();
  }
  // The default maximum of 1000000000 fits an int, and a caller's own bounds are ints too, so the
  // cast cannot overflow. A fraction is listed and then cut: 2.5 goes on as 2.
  int whole(int min, int max = 1000000000) const {
    const double d = number(min, max);
    if (d != std::floor(d)) fault(m_path, "not a whole number");
    return static_cast<int>(d);
  }
  // A list of `size` entries (any size when 0), each read by `read(entry, index)`.
  template <class Read>
  void list(std::size_t size, Read read) const {
    // Nothing is read from a null, so the caller's output keeps its starting values.
    if (m_v.is_null()) return;
    // An empty array is refused even when any size is allowed.
    if (!m_v.is_array() || m_v.empty() || (size != 0 && m_v.size() != size)) {
      fault(m_path, size ? "not a list of " + std::to_string(size) : "not a list of at least one");
      return;
    }
    for (std::size_t i = 0; i < m_v.size(); ++i) read(at(i), i);
  }
  std::string text() const {
    // A null gives an empty text without a fault of its own; any other value that is not a string
    // is listed.
    if (!m_v.is_string()) {
      if (!m_v.is_null()) fault(m_path, "not a text");
      return {};
    }
    return m_v.get<std::string>();
  }
  void fault(const std::string& path, const std::string& problem) const { m_errors.push_back(path + ": " + problem); }

 private:
  static std::string shown(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
  }
  const json& m_v;
  std::string m_path;
  std::vector<std::string>& m_errors;
};

GoldTiers goldOf(const Reader& r) {
  GoldTiers g;
  const Reader within = r.at("within");
  within.list(0, [&](const Reader& tier, std::size_t) {
    // Zeros stay in place when the tier is not a list of two, so the comparison below still has
    // values to work on.
    int limits[2] = {0, 0};
    tier.list(2, [&](const Reader& e, std::size_t i) { limits[i] = e.whole(0); });
    const auto [seconds, gold] = limits;
    // Equal limits are refused as well, since goldFor could never reach the second one. After (30,
    // 5), a tier (30, 3) is a fault and (31, 3) is not.
    if (!g.within.empty() && seconds <= g.within.back().first) tier.fault(tier.path(), "limits must rise");
    g.within.emplace_back(seconds, gold);
  });
  g.otherwise = r.at("otherwise").whole(0);
  return g;
}

std::vector<int> prices(const Reader& r) {
  std::vector<int> out;
  r.list(0, [&](const Reader& e, std::size_t) { out.push_back(e.whole(0)); });
  return out;
}

FoamTunables foamOf(const Reader& r) {
  // The values follow the order of the struct's members. A braced list is evaluated from left to
  // right, so faults are listed in that order too.
  return {r.at("boxIncrease").number(0.01, 100), r.at("doneShare").number(0.01, 1), goldOf(r.at("gold"))};
}

RinseTunables rinseOf(const Reader& r) {
  return {r.at("stainTicks").whole(1, 1000), r.at("leastAlpha").number(0, 1), goldOf(r.at("gold"))};
}

void carsOf(const Reader& r, GameData& d) {
  r.list(0, [&](const Reader& car, std::size_t) {
    CarEntry e;
    e.price = car.at("price").whole(0);
    const Reader rinse = car.at("rinse");
    e.rinseBubbles = rinse.at("bubbles").whole(1, 100000);
    e.rinseDistinct = rinse.at("distinct").whole(1, 100000);
    // Compared after both counts are read. If bubbles is missing it stands at 1, so a larger
    // distinct count brings this second fault along with the first.
    if (e.rinseDistinct > e.rinseBubbles) rinse.fault(rinse.path(), "more distinct points than bubbles");
    rinse.at("last").list(
        2, [&](const Reader& c, std::size_t i) { (i == 0 ? e.rinseLastX : e.rinseLastY) = c.number(-1e6, 1e6); });
    // A car with faults is added too, which keeps later cars at their own numbers for the rest of
    // the pass.
    d.cars.push_back(e);
  });
  // Skipped when no car was read, as front needs at least one entry.
  if (!d.cars.empty() && d.cars.front().price != 0) r.fault(r.path(), "the first car must be free");
}

void driveOf(const Reader& r, DriveTunables& t) {
  t.lane = r.at("lane").number(1, 1000);
  r.at("carStart").list(2, [&](const Reader& c, std::size_t i) {
    (i == 0 ? t.carStartX : t.carStartY) = c.number(-1e5, 1e5);
  });
  t.roadStart = r.at("roadStart").number(-1e6, 0);
  t.roadEnd = r.at("roadEnd").number(-1e6, 0);
  // Both positions are at most 0, and the end must be the larger one: from -5000 to -200 passes,
  // from -200 to -5000 does not. A missing roadEnd reads as -1000000 and so is listed here as
  // well.
  if (t.roadEnd <= t.roadStart) r.fault(r.path() + ".roadEnd", "must lie after roadStart");
  t.screenLimit = r.at("screenLimit").number(0, 1e5);
  t.advance = r.at("advance").number(0.01, 1000);
  t.speedUp = r.at("speedUp").number(0, 100);
  t.steer = r.at("steer").number(0.01, 1000);
  static const std::set<std::string> kLanes = {"U", "M", "D"};
  const Reader obstacles = r.at("obstacles");
  obstacles.list(0, [&](const Reader& o, std::size_t) {
    // (road x of its middle, lane, kind)
    o.list(3, [&](const Reader& e, std::size_t i) {
      // The position is only checked, not kept: the result holds nothing of an obstacle but the
      // count.
      if (i == 0) e.number(0, 1e6);
      else if (i == 1 && !kLanes.count(e.text())) e.fault(e.path(), "not a lane (U, M or D)");
      else if (i == 2 && e.text().empty()) e.fault(e.path(), "no kind");
    });
    ++t.obstacles;
  });
  const Reader engine = r.at("engine");
  t.engine = {engine.at("idle").number(0, 1), engine.at("fullSpeed").number(0.01, 1000)};
  const Reader bump = r.at("bump");
  t.bump = {bump.at("slowTo").number(0.05, 1), bump.at("recoverSeconds").number(0, 60),
            bump.at("laneSeconds").number(0.01, 10), bump.at("clearAhead").number(0, 1e5)};
  t.gold = goldOf(r.at("gold"));
}

}  // namespace

std::optional<GameData> GameData::parse(std::string_view text, std::vector<std::string>& errors) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value and
  // is reported like any other fault.
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    errors.push_back("not a JSON object");
    return std::nullopt;
  }
  // The caller's list may already hold entries, so success is judged by whether it grew, not by
  // whether it is empty.
  const std::size_t before = errors.size();
  // The readers below refer into root, which lives until parse returns; GameData itself holds only
  // plain copies.
  const Reader r(root, "", errors);
  GameData d;
  carsOf(r.at("cars"), d);
  const Reader dress = r.at("decorations");
  d.decorations = {prices(dress.at("stickers")), prices(dress.at("skins")), prices(dress.at("toppers"))};
  const Reader steps = r.at("steps");
  d.carChoice = {steps.at("carChoice").at("spacing").number(1, 1e5),
                 steps.at("carChoice").at("browseSeconds").number(0.01, 10)};
  d.foam = foamOf(steps.at("foam"));
  d.frontFoam = foamOf(steps.at("frontFoam"));
  d.rinse = rinseOf(steps.at("rinse"));
  d.frontRinse = rinseOf(steps.at("frontRinse"));
  const Reader dry = steps.at("dry");
  d.dry = {dry.at("dryTicks").whole(1, 1000), dry.at("ticksPerFrame").whole(1, 1000), goldOf(dry.at("gold"))};
  const Reader hand = steps.at("hand");
  d.hand = {hand.at("rubs").whole(1, 1000), hand.at("minMove").number(0, 1000), hand.at("shineSeconds").number(0, 10),
            goldOf(hand.at("gold"))};
  driveOf(steps.at("drive"), d.drive);
  const Reader dressing = steps.at("dress");
  d.dress = {dressing.at("snapRadius").number(0, 1000), dressing.at("flyBackSeconds").number(0.01, 10)};
  const Reader a = r.at("answers");
  d.answers = {a.at("wiggleDegrees").number(0, 90), a.at("wiggleSeconds").number(0.01, 10),
               a.at("hop").number(0, 500),          a.at("bounceSeconds").number(0.01, 10),
               a.at("shake").number(0, 500),        a.at("shakeSeconds").number(0.01, 10)};
  if (errors.size() != before) return std::nullopt;
  return d;
}

const GameData& GameData::get() {
  // A static local is set up once, on the first call, even when several threads arrive together.
  // Later calls return the same object.
  static const GameData data = [] {
    std::vector<std::string> errors;
    auto d = parse(embedded::gameDataText("game"), errors);
    if (!d) {
      for (const auto& e : errors) std::fprintf(stderr, "carwash: game data: %s\n", e.c_str());
      std::abort();
    }
    return *d;
  }();
  return data;
}

}  // namespace game

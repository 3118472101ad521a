#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// Gold by the whole seconds a step took: the first tier whose limit the time is within,
// else `otherwise`.
struct GoldTiers {
  std::vector<std::pair<int, int>> within;  // (seconds at most, gold), limits rising
  int otherwise = 0;
  int goldFor(int seconds) const;
};

struct CarEntry {
  int price = 0;  // 0: free from the start
  // The side view's bubble layout of the rinse (BubbleLayouts.cpp, written from these by
  // assets/art/cars/tools/bubble_layouts.py): entries, distinct points, the last entry.
  int rinseBubbles = 0, rinseDistinct = 0;
  double rinseLastX = 0, rinseLastY = 0;
};

// The initial decoration prices, one per palette item (entry k - 1 for item k), the same
// for every car; 0 is free.
struct DecorationPrices {
  std::vector<int> stickers, skins, toppers;
};

struct FoamTunables {
  double boxIncrease = 0;  // added to the box counter per foam box rubbed
  double doneShare = 0;    // the share of the boxes on the counter that ends the step
  GoldTiers gold;
};

struct RinseTunables {
  int stainTicks = 0;     // spray ticks that fade a bubble and wet a stain
  double leastAlpha = 0;  // a bubble's opacity fades towards this while it still counts
  GoldTiers gold;
};

struct DryTunables {
  int dryTicks = 0;       // towel ticks that dry a stain
  int ticksPerFrame = 0;  // towel ticks a frame of rubbing gives
  GoldTiers gold;
};

struct HandTunables {
  int rubs = 0;             // brisk rubs that clean one area
  double minMove = 0;       // how far the hand moves in a frame for a rub to count
  double shineSeconds = 0;  // how long a detail rubbed clean shines before the next
  GoldTiers gold;
};

struct DriveTunables {
  double lane = 0;  // the car's y on the far (-lane) and near (+lane) lanes
  double carStartX = 0, carStartY = 0;
  double roadStart = 0, roadEnd = 0;  // the road clip's x at the start and where it stops
  double screenLimit = 0;             // the car's stage x at which the run has finished
  double advance = 0;                 // road units a frame at the start, before the speed-up
  double speedUp = 0;                 // added to the speed every frame
  double steer = 0;                   // units a frame a held control moves the car
  int obstacles = 0;                  // a1 .. aN on the road
  // The engine hum's volume, of the shared one: `idle` at a standstill, rising with the
  // speed to full at `fullSpeed`.
  struct Engine {
    double idle = 0, fullSpeed = 0;
  } engine;
  // A gentle bump: the car eases into a lane with no obstacle within `clearAhead` road
  // units ahead in `laneSeconds`, its pace falls to `slowTo` of itself and comes back over
  // `recoverSeconds`.
  struct Bump {
    double slowTo = 0, recoverSeconds = 0, laneSeconds = 0, clearAhead = 0;
  } bump;
  GoldTiers gold;
};

// A tapped thing's answer (TapAnswer): how far each motion goes and how long it takes.
struct AnswerTunables {
  double wiggleDegrees = 0, wiggleSeconds = 0;  // a turn each way, dying away
  double hop = 0, bounceSeconds = 0;            // up at the first of two hops
  double shake = 0, shakeSeconds = 0;           // units each side
};

struct DressTunables {
  // A topper dropped with its foot within this many stage units of the roof's mount goes
  // on (--topper-drop snap), as one dropped on the car does.
  double snapRadius = 0;
  double flyBackSeconds = 0;  // a missed drop flying back to the palette
};

struct CarChoiceTunables {
  double spacing = 0;        // between two cars of the strip
  double browseSeconds = 0;  // one arrow's slide
};

// The game's numbers, from assets/game.json: the cars, the decoration prices, the gold
// tiers and the steps' tunables. The art generators read the same file.
struct GameData {
  std::vector<CarEntry> cars;
  DecorationPrices decorations;
  CarChoiceTunables carChoice;
  FoamTunables foam, frontFoam;
  RinseTunables rinse, frontRinse;
  DryTunables dry;
  HandTunables hand;
  DriveTunables drive;
  DressTunables dress;
  AnswerTunables answers;

  int carCount() const { return static_cast<int>(cars.size()); }
  // The price of car n (1-based); 0 outside the cars.
  int carPrice(int n) const;

  // The data built into the program (checked by the build); stops the program with the
  // faults when they were not checked.
  static const GameData& get();
  // Reads and checks a data file's text; none with every fault listed in `errors`.
  static std::optional<GameData> parse(std::string_view json, std::vector<std::string>& errors);
};

}  // namespace game

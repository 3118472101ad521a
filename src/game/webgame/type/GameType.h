#pragma once

namespace game {

// The four message bus event names.
struct GameType {
  static constexpr const char* NEXT_GAME = "nextGame";
  static constexpr const char* MORE_GAME = "moreGame";
  static constexpr const char* SKIP = "skip";
  static constexpr const char* EFFECT = "effect";
};

// Effect clips of the art library that play once.
struct EffectType {
  static constexpr const char* UNLOCK = "UnLock";
  static constexpr const char* ADD_GOLD = "goldEffect";
};

// Keys of the game's local store.
struct SaveType {
  static constexpr const char* SCROE = "SCROE";
  static constexpr const char* LOCK = "LOCK";
};

// Sound names the steps play.
struct MusicNameDefined {
  static constexpr const char* BTN_show = "pop";
  static constexpr const char* btn_hide = "pop";
  static constexpr const char* btn_click = "pop";
  static constexpr const char* music_print = "camera";
  static constexpr const char* ADD_GOLD = "addGoldSound";
  static constexpr const char* PET_SOUND = "petSound";
  static constexpr const char* BROOM = "broom";
  static constexpr const char* HORSE_SHOE = "horseShoe";
  static constexpr const char* GLASS = "glass";
  static constexpr const char* LOVE = "loveSound";
  static constexpr const char* FLYER = "flyerSound";     // a topper dropped off the car, flying back
  static constexpr const char* RUB_SQUEAK = "squeak";    // a counted rub of the hand step
  static constexpr const char* SHINE = "shine";          // a detail of the hand step rubbed clean
  static constexpr const char* ENGINE = "engine";        // the car on the road, looped; follows the speed
  static constexpr const char* BUMP = "bump";            // the car bumping into an obstacle
  static constexpr const char* PANEL_WHOOSH = "whoosh";  // the steps panel sliding down or up
  static constexpr const char* ARROW_CLICK = "click";    // a browse arrow of the decoration step
  static constexpr const char* HONK = "honk";            // the title's car or a car of the choice tapped
  static constexpr const char* GIGGLE = "giggle";        // the title's sun tapped
  static constexpr const char* NOT_YET = "notYet";       // a padlock tapped without gold enough
  static constexpr const char* SNAP = "snap";            // a topper dropped near the roof snapping on
  static constexpr const char* CHEER = "cheer";          // the final picture showing
};

}  // namespace game

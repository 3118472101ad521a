#pragma once

namespace game::step {

// The steps of a round by their index in the main clip (index i shows on frame i + 1).
inline constexpr int kTitle = 0;
inline constexpr int kCarChoice = 1;
inline constexpr int kFoam = 2;
inline constexpr int kRinse = 3;
inline constexpr int kDry = 4;
inline constexpr int kFrontFoam = 5;
inline constexpr int kFrontRinse = 6;
inline constexpr int kHand = 7;
inline constexpr int kDrive = 8;
inline constexpr int kDecoration = 9;
// The final picture stands at kFinal to kFinalLast.
inline constexpr int kFinal = 10;
inline constexpr int kFinalLast = 13;

// The main clip's frame of a step.
constexpr int frameOf(int index) { return index + 1; }

}  // namespace game::step

/*
 * Reads a field's font size and its on-stage squeeze, from which the widening factor follows.
 */
#include "game/webgame/utils/FieldMeasures.h"

#include <algorithm>
#include <cmath>

namespace game {

int wholeSize(const runtime::TextField& field) {
  // The end is at least 1, so an empty field still asks for a range.
  const auto size = field.getTextFormat(0, std::max(1, field.length())).size;
  return static_cast<int>(size ? *size : field.defaultTextFormat().size.value_or(12));
}

double aspectOnScreen(const runtime::DisplayObject& node) {
  const runtime::Matrix m = node.concatenatedMatrix();
  // Lengths of the transformed axes, so rotation leaves the ratio unchanged.
  const double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
  return sy > 0 ? sx / sy : 1;
}

double widenFactor(const runtime::TextField& field) {
  const long percent = std::lround(aspectOnScreen(field) * 100);
  return percent == 75 || percent == 80 ? 1.1 : 1;
}

}  // namespace game

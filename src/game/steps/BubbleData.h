#pragma once
#include <vector>

#include "runtime/geom/Geom.h"

namespace game {

// Bubble layouts: for each car (keys 1 to the number of cars), the points in the bubble layer's
// coordinates where a rinse step lays foam when it finds too little of it. A layout is
// a text of "x,y" entries joined by ";".
template <class Table>
struct BubbleLayout {
  // A fresh list of the points of a car (-1: the chosen car); none outside the cars.
  static std::vector<runtime::Point> getPtList(int index = -1);
};

// The side view, one layout per car.
struct BubbleData : BubbleLayout<BubbleData> {
  static const std::vector<const char*>& texts();
};

// The front view: one layout, the same for every car.
struct BubbleData1 : BubbleLayout<BubbleData1> {
  static const std::vector<const char*>& texts();
};

// Splits a layout text; entries that do not read as two numbers are left out.
std::vector<runtime::Point> parseLayout(const char* text);
int chosenCar();

template <class Table>
std::vector<runtime::Point> BubbleLayout<Table>::getPtList(int index) {
  if (index == -1) index = chosenCar();
  if (index < 1 || static_cast<std::size_t>(index) > Table::texts().size()) return {};
  return parseLayout(Table::texts()[static_cast<std::size_t>(index - 1)]);
}

}  // namespace game

#pragma once
#include <map>
#include <string>

namespace game {

// The choices of the current run, never saved: the chosen car (its number is the frame
// of every car clip) and the decoration it wears (part name -> frame).
struct DataVo {
  static int petNo;
  static std::map<std::string, int> data;
  static void reset() {
    petNo = 1;
    data.clear();
  }
};

}  // namespace game

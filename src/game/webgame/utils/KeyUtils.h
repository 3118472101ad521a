#pragma once
#include <map>

namespace game {

// Held/released states of the on-screen controls, keyed by key code, for the whole run.
struct KeyUtils {
  static constexpr int HELD = 1;
  static constexpr int RELEASED = 2;
  static void setKeyType(unsigned key, int type) { states()[key] = type; }
  // -1 for a key never set.
  static int getType(unsigned key) {
    auto it = states().find(key);
    return it == states().end() ? -1 : it->second;
  }
  static void clearForTest() { states().clear(); }

 private:
  static std::map<unsigned, int>& states() {
    static std::map<unsigned, int> s;
    return s;
  }
};

}  // namespace game

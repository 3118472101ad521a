#pragma once
#include <vector>

namespace game {

struct ArrayUtils {
  // The index of the first element equal to `value`, or -1.
  template <class T, class U>
  static int container(const std::vector<T>& list, const U& value) {
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i] == value) return static_cast<int>(i);
    return -1;
  }
};

}  // namespace game

#pragma once
#include <string>

namespace game {

// The catalogue cache an earlier version kept in the documents folder (or, where it could
// not write there, in the app's storage), taken into the cache place once: the list of
// `gameKey` and each listed entry's "info.jsn" and "ico.ibm", when the cache place has no
// list yet. Nothing is written in the old places. `folder` is the cache's folder name.
void takeOldCatalogue(const std::string& folder, const std::string& gameKey);

}  // namespace game

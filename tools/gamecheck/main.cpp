// Checks the game's data file (assets/game.json) as the game reads it: every fault is
// printed as "FILE: PATH: PROBLEM" and the exit code is 1, so the build stops there.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/data/GameData.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: carwash_gamecheck FILE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << argv[1] << ": cannot read the file\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<std::string> errors;
  if (game::GameData::parse(text.str(), errors)) return 0;
  for (const auto& e : errors) std::cerr << argv[1] << ": " << e << "\n";
  return 1;
}

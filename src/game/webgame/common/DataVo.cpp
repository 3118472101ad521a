/*
 * Gives the run's shared choices their start: car 1, no decoration.
 */
#include "game/webgame/common/DataVo.h"

namespace game {

int DataVo::petNo = 1;
std::map<std::string, int> DataVo::data;

}  // namespace game

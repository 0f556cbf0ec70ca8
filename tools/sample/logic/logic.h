// The sample game's rules, as the program "game.dat".
#pragma once

#include "sample/game.h"

namespace sample {

void AddLogic(Game& game);

} // namespace sample

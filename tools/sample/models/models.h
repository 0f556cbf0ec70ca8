// The model and sprite files of the sample game.
#pragma once

#include "sample/game.h"

namespace sample {

void AddModels(Game& game);

} // namespace sample

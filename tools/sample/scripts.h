// The start-up script, default settings and other text files of the sample game.
#pragma once

#include "sample/game.h"

namespace sample {

void AddScripts(Game& game);

} // namespace sample

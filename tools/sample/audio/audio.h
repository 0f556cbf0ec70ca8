// The sound effects and the music of the sample game.
#pragma once

#include "sample/game.h"

namespace sample {

void AddSounds(Game& game);
void AddMusic(Game& game);

} // namespace sample

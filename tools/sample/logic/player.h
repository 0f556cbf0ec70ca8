// A player's life: joining, spawning, animation, death, and what is carried from level to level.
#pragma once

#include "sample/logic/common.h"

namespace sample::logic {

constexpr float FULL_HEALTH = 100;

void PrecachePlayer();

// Sets the entry points that the engine calls for a client.
void DefinePlayer(Program& program);

} // namespace sample::logic

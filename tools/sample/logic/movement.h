// What the engine leaves to game logic in a player's movement: jumps, falls, and water and lava. Acts on `self`.
#pragma once

#include "sample/logic/common.h"

namespace sample::logic {

void PrecacheMovement();

// Sets up a player who has just come to life.
void ResetMovement();

extern const Function<> BeforeMove;
extern const Function<> AfterMove;

} // namespace sample::logic

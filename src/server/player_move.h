// From what a player asks for to the angles and the velocity of its entity. The physics frame does the moving.
#pragma once

#include "world/protocol.h"

struct edict;

// One frame of turning, friction and acceleration: on the ground, in the air or in water.
void SV_ApplyPlayerInput(edict& player, const MoveCommand& move);

// Sets `ideal_pitch` by the slope or the stairs ahead.
void SV_ComputeIdealPitch(edict& player);

// Monsters move in small steps that keep them on solid ground, in the air or in the water.
#pragma once

#include "core/vec3.h"

struct edict;

// False when a corner of the box hangs over a drop of more than a step.
bool SV_HasFloorUnder(const edict& entity);

// Moves by `move`, up or down a step if need be, or not at all. Relinking fires touches.
bool SV_TryMonsterStep(edict& entity, Vec3 move, bool relink);

// The move of a distance along a yaw.
Vec3 SV_MoveAlongYaw(float yaw, float distance);

// Turns toward `yaw_goal`, by at most `yaw_turn_speed`.
void SV_TurnTowardIdealYaw(edict& entity);

// One step toward `goal_entity`, in a new direction when the way is blocked. False, and no step, for a falling entity.
bool SV_StepToGoal(edict& entity, float distance);

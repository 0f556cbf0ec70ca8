// Moving an entity's box along its velocity: in one shove, sliding along what it meets, or climbing stairs.
#pragma once

#include "world/trace.h"

// A plane whose normal points up more than this can be stood on.
constexpr float FLOOR_NORMAL_Z = 0.7f;

// What a slide move ran into.
enum BlockedBit { BLOCKED_FLOOR = 0x1, BLOCKED_WALL = 0x2, BLOCKED_CORNER = 0x4 };

// The velocity after meeting a plane: along it for a bounce of 1, away from it for more.
Vec3 SV_SlideVelocity(Vec3 velocity, Vec3 normal, float bounce = 1);

// Everything below runs touch functions, which may free the entity.

// Moves as far as one sweep goes, and relinks.
TraceResult SV_ShoveEntity(edict& entity, Vec3 move);

// Slides for that many seconds, without relinking, and returns BlockedBits. `wall_normal` is given that of the last
// wall.
int SV_FlyMove(edict& entity, float seconds, Vec3* wall_normal = nullptr);

// Slides for one frame, and tries again a step higher when a wall is in the way.
void SV_StepWalk(edict& entity);

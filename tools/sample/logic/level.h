// The course of a level: the world, where players appear, the limits of a match, and the intermission.
#pragma once

#include "sample/logic/common.h"

namespace sample::logic {

constexpr const char* PLAYER_CLASS = "player";

Float InIntermission();

// Shows everyone the scores, after which the game goes on to the given map.
extern const Function<void(String map)> BeginIntermission;
extern const Function<void(Entity player)> JoinIntermission;

// Does nothing until the scores have been shown for a moment.
extern const Function<> LeaveIntermission;

// These two are for the player in `self`.
extern const Function<Entity()> ChooseSpawnSpot;
extern const Function<Vector(Vector wanted)> FreePointNear;

void DefineLevel(Program& program);

} // namespace sample::logic

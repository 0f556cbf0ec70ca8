// The server's spatial questions: where entities are, what they touch, and how far a box can move.
#pragma once

#include "world/trace.h"

enum class SweepType {
    Normal = 0,
    NoMonsters = 1, // only the world and brush entities are hit
    Missile = 2,    // monsters are hit with a box 15 units larger all round
};

// Empties the sector tree and lays it over the world model.
void SV_ResetWorld();

// Must follow every change of an entity's origin, box or `solid`. Firing touches runs game logic, which may free it.
enum class Touches { Skip, Fire };
void SV_AttachEdict(edict& entity, Touches touches = Touches::Skip);
void SV_DetachEdict(edict& entity);

// Moves a box through the world and the solid entities. `pass_entity` may be null; it, its owner and what it owns are
// not hit.
TraceResult SV_SweepBox(Vec3 start, Vec3 mins, Vec3 maxs, Vec3 end, SweepType type, const edict* pass_entity);

inline TraceResult SV_SweepPoint(Vec3 start, Vec3 end, SweepType type, const edict* pass_entity) {
    return SV_SweepBox(start, {}, {}, end, type, pass_entity);
}

// Moves an entity's own box, past the entity itself.
TraceResult SV_SweepEntity(const edict& entity, Vec3 start, Vec3 end, SweepType type = SweepType::Normal);

// Whether the entity's box is inside the world or another solid entity.
bool SV_IsStuck(const edict& entity);

// The Contents of the world, without its entities.
int SV_PointContents(Vec3 point);

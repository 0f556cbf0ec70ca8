// Damage: who takes it, what armour keeps off, and what it looks like.
#pragma once

#include "sample/logic/common.h"

namespace sample::logic {

// These run with the attacker as `other`.
constexpr Field<Callback> on_pain{"on_pain"};
constexpr Field<Callback> on_death{"on_death"};

// How the entity was last hurt, in words that follow its name: "drowned".
constexpr Field<String> last_harm{"last_harm"};

// No new cry of pain before this time.
constexpr Field<Float> calm_time{"calm_time"};

extern const Function<void(Entity victim, Entity inflictor, Entity attacker, Float amount, String harm)> Damage;

// Ends a life whatever protects it.
extern const Function<void(Entity victim, Entity attacker, String harm)> Kill;

// Blood from whatever can be hurt, and sparks from all but a player.
extern const Function<void(Entity struck, Vector point, Vector direction)> ShowHit;

// A living body, other than `mover`, that it would overlap at `point`; the world when there is none.
extern const Function<Entity(Entity mover, Vector point)> OccupantAt;

// Puts a body at `point` in a flash, facing along `yaw`. Whoever stood there dies.
extern const Function<void(Entity mover, Vector point, Float yaw)> Materialize;

} // namespace sample::logic

// The level as a client is shown it: baselines once, then in every frame its own state and the entities it can see.
#pragma once

#include "core/message.h"

#include <optional>

struct edict;

// Records how every entity looks now, and appends that to the sign-on buffer.
void SV_BuildBaselines();

// Appends the entity's look to the sign-on buffer, as scenery that never changes. An alpha of 0 or 255 is opaque.
void SV_WriteStaticEntity(const edict& entity, int model_index, std::optional<int> alpha = std::nullopt);

// Damage and forced angles are reported once: writing them clears them.
void SV_WritePlayerState(edict& player, sizebuf& out);

// The differences from their baselines of as many visible entities as fit.
void SV_WriteEntityUpdates(const edict& player, sizebuf& out);

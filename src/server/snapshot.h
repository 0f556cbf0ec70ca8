// The level as a client is shown it: baselines once, then in every frame its own state and the entities it can see.
#pragma once

#include "core/message.h"

struct edict;

// Records how every entity looks now, and appends that to the sign-on buffer.
void SV_BuildBaselines();

// Damage and forced angles are reported once: writing them clears them.
void SV_WritePlayerState(edict& player, sizebuf& out);

// The differences from their baselines of as many visible entities as fit.
void SV_WriteEntityUpdates(const edict& player, sizebuf& out);

// One pass over the level: the world, and everything in it in an order that lets translucent things blend.
#pragma once

#include "renderer/camera.h"

#include <span>

struct ClientEntity;
struct Surface;

// The surfaces and the models' triangles of the last scene, for r_speeds.
inline int stat_world_polys = 0, stat_entity_polys = 0;

// Draws what view_def shows. In the mirror pass the leaves that the real view marked stay marked, and
// nothing moves on. Returns the mirror surfaces that were left open, which are valid until the next call.
std::span<const Surface* const> R_DrawScene(ViewFlip flip);

// Replaces an alpha or a scale that is unset or out of range with 1.
void R_SettleAlphaAndScale(ClientEntity& entity);

// The visible entities that have a model, each once, from far to near; equals keep their order in the list, and one
// at the very eye is left out. Settles their alpha and scale, and finds their leaf contents. Valid until the next call.
std::span<ClientEntity* const> R_PrepareVisibleEntities();

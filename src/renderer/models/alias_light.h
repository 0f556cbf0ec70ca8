// The light on an alias entity: its colour, and how much of it each vertex normal takes.
#pragma once

#include "core/vertex_normals.h"

struct ClientEntity;

constexpr int SHADE_YAW_STEPS = 16;

// A factor from 0.7 to 1.99 for each of vertex_normals, under a light that comes from above and from +x.
using ShadeRow = std::array<float, NUM_VERTEX_NORMALS>;

// For a model turned by `yaw` degrees: between the two nearest of the steps.
ShadeRow R_ShadeRowAt(float yaw);

// From the floor below the entity and the dynamic lights around it, averaged with the light it was last drawn in,
// if any. 1 shows a skin as it is.
Vec3 R_UpdateEntityLight(ClientEntity& entity);

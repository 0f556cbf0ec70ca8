// The drawing of ordinary surfaces, with their lightmaps, texture scripts and layers. The lightmaps must be uploaded.
#pragma once

#include "resources/brush.h"

// The frame of an animated texture at the client's time. An entity whose frame is not 0 shows the alternate chain.
const BrushTexture& R_TextureAnimation(const BrushTexture& base, int entity_frame);

// Surfaces of the world, given from near to far.
void R_DrawWorldSurfaces(std::span<const Surface* const> surfaces);

// Surfaces of a brush entity, which blend in the order given.
void R_DrawEntitySurfaces(std::span<const Surface* const> surfaces, int entity_frame, float alpha);

enum class HiddenEdges { Omit, Show };
void R_DrawOutlinePoly(const Surface& surface, HiddenEdges hidden_edges);

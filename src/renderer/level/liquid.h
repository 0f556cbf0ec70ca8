// Liquid surfaces: their swirling textures and their waves.
#pragma once

#include <span>

struct Surface;

// 8 × sin(phase), in 256 steps a turn.
float R_Turbulence(double phase);

// Draws surfaces that are given from near to far, the farthest first, and spawns their effects.
void R_DrawLiquidSurfaces(std::span<const Surface* const> surfaces);

// Light styles, the marking of the surfaces that dynamic lights reach, and the light at a point.
#pragma once

#include "resources/brush.h"

// The scale of each light style.
constexpr int NORMAL_LIGHT_SCALE = 256;
inline std::array<int, 256> lightstyle_values{};

// For a new level.
void R_ResetLightStyles();

// Follows the server's patterns at the client's time.
void R_UpdateLightStyles();

// A light's bit in Surface::dynamic_bits, which it shares with every 32nd other.
constexpr uint32_t R_DynamicLightBit(size_t index) {
    return 1u << index % 32;
}

// Marks, for this frame, the surfaces that a live light may reach. The visible leaves must have been marked.
void R_ApplyDynamicLights();

// The same for a submodel, as if it stood where the map has it.
void R_ApplyDynamicLightsTo(const BrushData& submodel);

// The baked light on the floor below a point, plus r_ambient; 255 is the brightest that a map stores.
Vec3 R_SampleLightAt(Vec3 point);

// The colour of a particle or a flare.
#pragma once

#include "core/numbers.h"
#include "core/vec3.h"

#include <cstdint>

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;

    bool operator==(const Rgb&) const = default;
};

constexpr Rgb RGB_BLACK{0, 0, 0}, RGB_WHITE{255, 255, 255};

// The low byte of the whole part.
constexpr uint8_t R_ColorByte(float value) {
    return static_cast<uint8_t>(Com_TruncateToInt(value));
}

constexpr Rgb R_ColorBytes(Vec3 color) {
    return {R_ColorByte(color.x), R_ColorByte(color.y), R_ColorByte(color.z)};
}

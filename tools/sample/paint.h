// What every procedural picture is made from: colours, canvases, seeded chance and noise that tiles.
#pragma once

#include "core/vec3.h"
#include "formats/image.h"

#include <algorithm>
#include <numbers>

namespace sample {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float TAU = 2 * PI;

// Red, green and blue, each from 0 to 1.
using Color = Vec3;

// From 0xRRGGBB.
constexpr Color Rgb(uint32_t hex) {
    return Color{static_cast<float>(hex >> 16), static_cast<float>(hex >> 8 & 255), static_cast<float>(hex & 255)} /
           255;
}

struct Texel {
    Color color;
    float alpha = 0;
    bool glows = false; // shines in the dark, once it is given a palette index

    constexpr Texel() = default;
    constexpr Texel(Color rgb, float opacity = 1, bool glowing = false) : color(rgb), alpha(opacity), glows(glowing) {}
};

constexpr Texel Glowing(Color color) {
    return {color, 1, true};
}

// A new canvas is transparent.
using Canvas = formats::Image<Texel>;

// Calls shade(u, v) at the centre of each texel; u and v run from 0 to 1, rightward and downward.
template <typename Shader>
Canvas Paint(int width, int height, Shader shade) {
    Canvas canvas(width, height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            canvas.At(x, y) = shade((x + 0.5f) / width, (y + 0.5f) / height);
    return canvas;
}

// `top` laid over `bottom`.
Texel Over(Texel top, Texel bottom);

// Lays `picture` over the canvas with its top-left corner at x, y; what falls outside is dropped.
void Stamp(Canvas& canvas, const Canvas& picture, int x, int y);

// Averages each square of `factor` by `factor` texels into one.
Canvas Shrink(const Canvas& canvas, int factor);

formats::Rgba ToRgba(Texel texel);
formats::RgbaImage ToRgba(const Canvas& canvas);

constexpr float Saturate(float x) {
    return std::clamp(x, 0.0f, 1.0f);
}

constexpr float Mix(float from, float to, float fraction) {
    return from + (to - from) * fraction;
}

// Eases from 0 at x = `from` to 1 at x = `to`; `from` may be the greater.
constexpr float SmoothStep(float from, float to, float x) {
    const float t = Saturate((x - from) / (to - from));
    return t * t * (3 - 2 * t);
}

inline float Fraction(float x) {
    return x - std::floor(x);
}

// The colour at `position` (0 to 1) along evenly spaced stops.
Color Gradient(std::span<const Color> stops, float position);

// The same seed gives the same numbers on every machine.
class Random {
public:
    explicit Random(uint32_t seed) : state(seed) {}

    float Unit(); // from 0 up to 1
    float Between(float low, float high) { return Mix(low, high, Unit()); }

private:
    uint32_t state;
};

// A number from 0 up to 1 that depends only on its arguments.
float Hash(int x, int y, uint32_t seed);

// Smooth noise from 0 to 1 with so many cells across and down; it repeats when u or v grows by 1.
float Noise(float u, float v, int columns, int rows, uint32_t seed);

// Octaves of Noise, each twice as fine and half as strong as the one before. From 0 to 1, mostly near 0.5.
float Fractal(float u, float v, int cells, int octaves, uint32_t seed);

// The same through space, with cells of size 1; it does not repeat.
float Fractal(Vec3 point, int octaves, uint32_t seed);

// Where a point lies in a repeating pattern of irregular cells. Distances are in cell widths.
struct Cell {
    float to_center = 0;
    float to_border = 0;
    float id = 0; // from 0 to 1, the same all over the cell
};

Cell Cells(float u, float v, int cells, uint32_t seed);

} // namespace sample

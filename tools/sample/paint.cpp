// Compositing and noise.
#include "sample/paint.h"

namespace sample {

namespace {

// Lays texels and canvases over each other, shrinks and converts them, and makes repeatable noise.
// Chance comes from Scramble and ToUnit: Random feeds them a moving state, while Hash feeds them
// coordinates and a seed and keeps nothing. Noise and SpaceNoise blend hashes at whole-numbered
// points through Interpolate, and both forms of Fractal sum such layers through SumOctaves. A
// change to the scrambling changes every picture drawn from these numbers.
constexpr uint32_t GOLDEN_STEP = 0x9E3779B9;

// Each step can be undone because the multiplier is odd, so different inputs never collide. Zero
// stays zero; Hash adds 1 to its seed, so seed 0 at point 0, 0 does not fall into that.
uint32_t Scramble(uint32_t bits) {
    for (int round = 0; round < 2; round++)
        bits = (bits ^ bits >> 15) * GOLDEN_STEP;
    return bits ^ bits >> 16;
}

float ToUnit(uint32_t bits) {
    // A float holds 24 bits exactly, so dropping the low 8 keeps the result below 1; the full 32
    // could round up to it.
    return static_cast<float>(bits >> 8) / (1 << 24);
}

int Floor(float x) {
    // A cast alone rounds toward zero: -0.25 would give 0 instead of -1, and the cells on both
    // sides of zero would merge.
    return static_cast<int>(std::floor(x));
}

int Wrap(int value, int period) {
    // The remainder of a negative value is negative in C++, hence the second step: -1 with a
    // period of 4 gives -1, then 3.
    return (value % period + period) % period;
}

// Blends the values that corner(x, y) gives at the four whole-numbered points around x, y.
template <typename Corner>
float Interpolate(float x, float y, Corner corner) {
    const int left = Floor(x), top = Floor(y);
    // The eased fractions are level at both ends, so no creases show where cells meet.
    const float across = SmoothStep(0, 1, x - left), down = SmoothStep(0, 1, y - top);
    return Mix(Mix(corner(left, top), corner(left + 1, top), across),
               Mix(corner(left, top + 1), corner(left + 1, top + 1), across), down);
}

float SpaceNoise(Vec3 point, uint32_t seed) {
    const auto slice = [&](int z) {
        // Each whole z has its own seed and so its own flat noise; negative z wraps round as an
        // unsigned number.
        const uint32_t slice_seed = seed + static_cast<uint32_t>(z) * GOLDEN_STEP;
        return Interpolate(point.x, point.y, [&](int x, int y) { return Hash(x, y, slice_seed); });
    };
    const int z = Floor(point.z);
    return Mix(slice(z), slice(z + 1), SmoothStep(0, 1, point.z - z));
}

template <typename Octave>
float SumOctaves(int octaves, uint32_t seed, Octave octave) {
    float sum = 0, total = 0;
    for (int i = 0; i < octaves; i++) {
        const float weight = 1.0f / (1 << i);
        sum += weight * octave(1 << i, seed + static_cast<uint32_t>(i));
        total += weight;
    }
    // Dividing by the total keeps the range: three octaves weigh 1, 0.5 and 0.25, so the sum is
    // divided by 1.75. There must be at least one octave.
    return sum / total;
}

} // namespace

Texel Over(Texel top, Texel bottom) {
    // This also avoids dividing zero by zero below when both texels are clear.
    if (top.alpha <= 0)
        return bottom;
    const float alpha = Mix(bottom.alpha, 1, top.alpha);
    // The top's share is measured against the combined opacity. Half over half gives an alpha of
    // 0.75, and the top supplies 0.5 / 0.75, two thirds of the colour.
    return {Lerp(bottom.color, top.color, top.alpha / alpha), alpha, top.alpha >= 0.5f ? top.glows : bottom.glows};
}

void Stamp(Canvas& canvas, const Canvas& picture, int x, int y) {
    for (int row = 0; row < picture.height; row++)
        for (int column = 0; column < picture.width; column++)
            if (canvas.Contains(x + column, y + row))
                canvas.At(x + column, y + row) = Over(picture.At(column, row), canvas.At(x + column, y + row));
}

Canvas Shrink(const Canvas& canvas, int factor) {
    const int count = factor * factor;
    // Columns and rows that do not fill a whole square are dropped: a width of 7 shrunk by 2 gives
    // 3.
    Canvas small(canvas.width / factor, canvas.height / factor);
    for (int y = 0; y < small.height; y++) {
        for (int x = 0; x < small.width; x++) {
            Color color;
            float alpha = 0;
            int glowing = 0;
            for (int i = 0; i < count; i++) {
                const Texel& texel = canvas.At(x * factor + i % factor, y * factor + i / factor);
                // Weighting by alpha keeps the colour of clear texels out: one opaque red texel
                // among three clear ones gives pure red at alpha 0.25.
                color += texel.color * texel.alpha;
                alpha += texel.alpha;
                glowing += texel.glows;
            }
            if (alpha > 0)
                small.At(x, y) = {color / alpha, alpha / count, 2 * glowing >= count};
        }
    }
    return small;
}

formats::Rgba ToRgba(Texel texel) {
    const auto byte = [](float value) { return static_cast<uint8_t>(std::lround(Saturate(value) * 255)); };
    return {byte(texel.color.x), byte(texel.color.y), byte(texel.color.z), byte(texel.alpha)};
}

formats::RgbaImage ToRgba(const Canvas& canvas) {
    formats::RgbaImage image(canvas.width, canvas.height);
    for (size_t i = 0; i < image.pixels.size(); i++)
        image.pixels[i] = ToRgba(canvas.pixels[i]);
    return image;
}

Color Gradient(std::span<const Color> stops, float position) {
    const float place = Saturate(position) * (stops.size() - 1);
    // Position 1 lands on the last stop, which has no successor, so the index is held one back and
    // the fraction becomes 1. At least two stops are needed, or the unsigned subtraction wraps.
    const size_t before = std::min(static_cast<size_t>(place), stops.size() - 2);
    return Lerp(stops[before], stops[before + 1], place - before);
}

float Random::Unit() {
    state += GOLDEN_STEP;
    return ToUnit(Scramble(state));
}

float Hash(int x, int y, uint32_t seed) {
    // Scrambling between the coordinates makes their order count, so x, y and y, x give unrelated
    // numbers.
    return ToUnit(Scramble(Scramble(Scramble(seed + 1) + static_cast<uint32_t>(x)) + static_cast<uint32_t>(y)));
}

float Noise(float u, float v, int columns, int rows, uint32_t seed) {
    // Corner number `columns` wraps to 0, so the right edge meets the left; rows do the same.
    return Interpolate(u * columns, v * rows,
                       [&](int x, int y) { return Hash(Wrap(x, columns), Wrap(y, rows), seed); });
}

float Fractal(float u, float v, int cells, int octaves, uint32_t seed) {
    return SumOctaves(octaves, seed, [&](int scale, uint32_t octave_seed) {
        return Noise(u, v, cells * scale, cells * scale, octave_seed);
    });
}

float Fractal(Vec3 point, int octaves, uint32_t seed) {
    return SumOctaves(octaves, seed,
                      [&](int scale, uint32_t octave_seed) { return SpaceNoise(point * scale, octave_seed); });
}

Cell Cells(float u, float v, int cells, uint32_t seed) {
    const Vec3 point = {u * cells, v * cells, 0};
    // The starting 3 is more than any distance within the point's own cell, which is at most about
    // 1.27, so a real centre always replaces it.
    float nearest = 3, second = 3, id = 0;
    for (int y = Floor(point.y) - 1; y <= Floor(point.y) + 1; y++) {
        for (int x = Floor(point.x) - 1; x <= Floor(point.x) + 1; x++) {
            // Only the hash uses wrapped coordinates. The distance uses the plain ones, so a
            // centre beyond the edge is measured where it lies.
            const auto chance = [&](uint32_t which) { return Hash(Wrap(x, cells), Wrap(y, cells), seed + which); };
            const float distance =
                Length(Vec3{x + Mix(0.1f, 0.9f, chance(0)), y + Mix(0.1f, 0.9f, chance(1)), 0} - point);
            // This must come before `nearest` changes. With 0.4 and 0.7 held, a distance of 0.3
            // moves 0.4 into second place and then becomes the nearest.
            second = std::min(second, std::max(nearest, distance));
            if (distance < nearest) {
                nearest = distance;
                id = chance(2);
            }
        }
    }
    // On a border both centres are equally far, so the difference is 0; halved, it is the true
    // distance along the line between the centres.
    return {nearest, (second - nearest) / 2, id};
}

} // namespace sample

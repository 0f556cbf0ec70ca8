// Shades shapes by their distance fields.
#include "sample/pictures/drawing.h"

#include "sample/models/portrait.h"

#include <bit>

namespace sample {

namespace {

// Paints shapes, models and panels onto a canvas in layers, and packs the result as a picture for
// the screen. Fill, Emboss, Halo and the frame of Panel each hand Cover a shader that turns the
// distance to the nearest edge into a colour and an alpha. Cover lays that over what the canvas
// already holds, so later calls hide earlier ones. Distances are in screen pixels, negative inside
// a shape, while the canvas has FINENESS texels to a pixel.
constexpr float RIM_WIDTH = 0.9f;
constexpr float BEVEL_WIDTH = 1.5f;
constexpr Vec3 TO_LIGHT = {-0.5f, -0.87f, 0};
constexpr Color PLATE = Rgb(0x111926);

// How much of a texel lies inside an edge that far away.
float Coverage(float distance) {
    // The edge fades over one texel, which is half a pixel: 0.25 pixels inside gives 1, the edge
    // itself 0.5, and 0.25 outside 0.
    return Saturate(0.5f - distance * Drawing::FINENESS);
}

// Lays shade(edge, point) over every texel within `reach` of the shape's box.
template <typename Shader>
void Cover(Canvas& canvas, const Shape& shape, float reach, Shader shade) {
    const Vec3 margin = Splat(shape.radius + reach + 1);
    // Clamped at 0 here and at the canvas size in the loops, so a shape may hang over the borders.
    const Vec3 mins = Max((shape.Mins() - margin) * Drawing::FINENESS, {});
    const Vec3 maxs = (shape.Maxs() + margin) * Drawing::FINENESS;
    for (int y = static_cast<int>(mins.y); y < maxs.y && y < canvas.height; y++) {
        for (int x = static_cast<int>(mins.x); x < maxs.x && x < canvas.width; x++) {
            const Vec3 point = Vec3{x + 0.5f, y + 0.5f, 0} / Drawing::FINENESS;
            canvas.At(x, y) = Over(shade(NearestEdge(shape, point), point), canvas.At(x, y));
        }
    }
}

Texel Blend(Texel a, Texel b, float fraction) {
    const float alpha = Mix(a.alpha, b.alpha, fraction);
    // Colours are weighted by alpha, so a clear neighbour adds no tint: halfway between opaque red
    // and a clear texel is red at alpha 0.5. Two clear texels would divide by zero.
    return alpha > 0 ? Texel(Lerp(a.color * a.alpha, b.color * b.alpha, fraction) / alpha, alpha) : Texel();
}

Texel Sample(const Canvas& canvas, float u, float v) {
    const float x = std::max(u * canvas.width - 0.5f, 0.0f), y = std::max(v * canvas.height - 0.5f, 0.0f);
    const int left = static_cast<int>(x), right = std::min(left + 1, canvas.width - 1);
    const int top = static_cast<int>(y), bottom = std::min(top + 1, canvas.height - 1);
    return Blend(Blend(canvas.At(left, top), canvas.At(right, top), x - left),
                 Blend(canvas.At(left, bottom), canvas.At(right, bottom), x - left), y - top);
}

int PowerOfTwoAbove(int size) {
    // The + 1 makes the result strictly larger: 24 gives 32, but 64 gives 128.
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(size + 1)));
}

} // namespace

Drawing& Drawing::Fill(const Shape& shape, Texel paint) {
    Cover(canvas, shape, 0, [&](Edge edge, Vec3) { return Texel(paint.color, paint.alpha * Coverage(edge.distance)); });
    return *this;
}

Drawing& Drawing::Emboss(const Shape& shape, Ramp ramp, float light) {
    const float top = shape.Mins().y - shape.radius, bottom = shape.Maxs().y + shape.radius;
    Cover(canvas, shape, RIM_WIDTH, [&](Edge edge, Vec3 point) {
        // Only the outer 1.5 pixels slope. An edge that faces the light gains about 0.3 there, and
        // one that faces away loses as much.
        const float bevel = 0.3f * Dot(edge.outward, TO_LIGHT) * SmoothStep(-BEVEL_WIDTH, 0, edge.distance);
        const float sheen = Mix(0.14f, -0.14f, (point.y - top) / (bottom - top));
        const Color face = Shade(ramp, light + bevel + sheen).color;
        return Texel(Lerp(INK, face, Coverage(edge.distance)), Coverage(edge.distance - RIM_WIDTH));
    });
    return *this;
}

Drawing& Drawing::Halo(const Shape& shape, Texel paint, float reach) {
    Cover(canvas, shape, reach, [&](Edge edge, Vec3) {
        const float nearness = Saturate(1 - edge.distance / reach);
        return Texel(paint.color, paint.alpha * nearness * nearness);
    });
    return *this;
}

Drawing& Drawing::Panel(float x, float y, float panel_width, float panel_height) {
    constexpr float INSET = 3.5f;
    const Shape frame = Box(x + INSET, y + INSET, panel_width - 2 * INSET, panel_height - 2 * INSET);
    Fill(frame, PLATE);
    Cover(canvas, frame, 2, [](Edge edge, Vec3) {
        // The band is brass up to 1 pixel on either side of the frame's line, then ink up to 1.5.
        const float across = std::abs(edge.distance);
        return Texel(Lerp(INK, Shade(Ramp::Brass, 0.75f - 0.35f * across).color, Coverage(across - 1)),
                     Coverage(across - 1.5f));
    });
    for (size_t corner = 0; corner < 4; corner++)
        Emboss(Starburst(frame.paths[0][corner].x, frame.paths[0][corner].y, 3, 2.1f, 4), Ramp::Brass, 0.8f);
    return *this;
}

Drawing& Drawing::Show(const Mesh& mesh, float yaw, float tilt, int x, int y, int columns, int rows) {
    // 20 columns are rendered 80 texels wide, then shrunk to 40, the scale of the canvas.
    const Canvas portrait = Portrait(mesh, yaw, tilt, 2 * FINENESS * columns, 2 * FINENESS * rows);
    Stamp(canvas, Shrink(portrait, 2), x * FINENESS, y * FINENESS);
    return *this;
}

formats::RgbaImage Drawing::Texture() const {
    const auto shade = [this](float u, float v) { return Sample(canvas, u, v); };
    return ToRgba(Paint(PowerOfTwoAbove(width), PowerOfTwoAbove(height), shade));
}

void AddPicture(Game& game, const std::string& name, const Drawing& drawing) {
    game.packed[name + ".lmp"] = formats::WriteLmp(Quantize(drawing.Pixels()));
    game.packed[name + ".tga"] = formats::WriteTga(drawing.Texture(), {.run_length = true});
}

} // namespace sample

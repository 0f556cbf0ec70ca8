// A small depth-buffered rasteriser without perspective.
#include "sample/models/portrait.h"

#include <limits>

namespace sample {

namespace {

// Turns a mesh into a small picture by projecting its vertices straight onto the screen and
// filling its triangles one by one. Portrait calls Project once for all corners, then FillTriangle
// for each triangle; the calls share a canvas and a depth image of the same size. Depths start at
// FAR_AWAY, so the first surface over a texel is drawn and later ones must be nearer. SurfaceColor
// picks each texel's colour from the palette.
constexpr float FAR_AWAY = std::numeric_limits<float>::max();
constexpr Vec3 LAMP = {0.6f, -0.5f, 0.62f};

struct Corner {
    Vec3 screen;  // column, row, depth
    Vec3 surface; // s, t, light
};

// Twice the area of a triangle on the screen; positive when it is clockwise.
float Area(Vec3 a, Vec3 b, Vec3 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

std::vector<Corner> Project(const Mesh& mesh, const Place& view, int width, int height) {
    std::vector<Corner> corners;
    Vec3 mins = Splat(FAR_AWAY), maxs = Splat(-FAR_AWAY);
    for (size_t i = 0; i < mesh.vertices.size(); i++) {
        const Vec3 point = view.Point(mesh.vertices[i].position);
        const float light = 1.0f + 0.28f * Dot(view.Normal(mesh.vertices[i].normal), LAMP);
        // The viewer looks from positive x, so a larger x means a smaller depth. With a unit
        // normal the light stays between about 0.72 and 1.28. The halves make the casts in
        // SurfaceColor round to the nearest skin texel.
        corners.push_back(
            {{point.y, -point.z, -point.x}, {mesh.skin_points[i].s + 0.5f, mesh.skin_points[i].t + 0.5f, light}});
        mins = Min(mins, corners.back().screen);
        maxs = Max(maxs, corners.back().screen);
    }
    // The smaller ratio keeps the proportions: a mesh 20 wide and 40 high in a 64 by 64 picture is
    // scaled by 1.6 to 32 by 64.
    const float scale = std::min(width / (maxs.x - mins.x), height / (maxs.y - mins.y));
    for (Corner& corner : corners)
        corner.screen = (corner.screen - (mins + maxs) / 2) * scale + Vec3{width / 2.0f, height / 2.0f, 0};
    return corners;
}

Color SurfaceColor(Vec3 surface) {
    const Tint tint = SkinTint(static_cast<int>(surface.x), static_cast<int>(surface.y));
    const formats::Rgba color = GamePalette()[ShadeIndex(tint.ramp, tint.light * surface.z)];
    return Rgb(color.r << 16 | color.g << 8 | color.b);
}

void FillTriangle(Canvas& canvas, formats::Image<float>& depths, const Corner& a, const Corner& b, const Corner& c) {
    const float area = Area(a.screen, b.screen, c.screen);
    // Triangles that face away or have no area end here, which also keeps the divisions below from
    // dividing by zero.
    if (area <= 0)
        return;
    const Vec3 mins = Max(Min(a.screen, Min(b.screen, c.screen)), {}), maxs = Max(a.screen, Max(b.screen, c.screen));
    for (int y = static_cast<int>(mins.y); y < maxs.y && y < canvas.height; y++) {
        for (int x = static_cast<int>(mins.x); x < maxs.x && x < canvas.width; x++) {
            const Vec3 point = {x + 0.5f, y + 0.5f, 0};
            // Each weight is the share of the area opposite its corner. The three add up to 1
            // inside the triangle, and one turns negative outside it.
            const float of_a = Area(point, b.screen, c.screen) / area, of_b = Area(a.screen, point, c.screen) / area;
            const float of_c = Area(a.screen, b.screen, point) / area;
            const float depth = a.screen.z * of_a + b.screen.z * of_b + c.screen.z * of_c;
            if (of_a < 0 || of_b < 0 || of_c < 0 || depth >= depths.At(x, y))
                continue;
            depths.At(x, y) = depth;
            canvas.At(x, y) = SurfaceColor(a.surface * of_a + b.surface * of_b + c.surface * of_c);
        }
    }
}

} // namespace

Canvas Portrait(const Mesh& mesh, float yaw, float tilt, int width, int height) {
    const std::vector<Corner> corners = Project(mesh, Place().Pitch(tilt).Yaw(yaw), width, height);
    Canvas canvas(width, height);
    formats::Image<float> depths(width, height, FAR_AWAY);
    for (const auto& [a, b, c] : mesh.triangles)
        FillTriangle(canvas, depths, corners[a], corners[b], corners[c]);
    return canvas;
}

} // namespace sample

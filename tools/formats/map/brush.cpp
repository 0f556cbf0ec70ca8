// Convex brushes, the shapes that maps are made of.
#include "formats/map/brush.h"

#include <numbers>

namespace formats {
namespace {

// Describes convex brushes as lists of planes and works out how a texture lies on each side. The
// shape functions start a brush with a few sides and let Cut add the rest, each new side copying
// the material of side 0, so one side must exist first. The other Brush methods edit those sides
// in place. A Material keeps only scale, rotation and anchor until AxesOn combines them with a
// face normal into texel axes.
constexpr float PAINT_COSINE = 0.766f; // of 40 degrees
constexpr float FLOOR_COSINE = 0.75f;  // a side that faces up or down this much is textured from above

BrushSide SideThrough(Vec3 normal, Vec3 point, const Material& material) {
    const Vec3 unit = Normalized(normal);
    return {unit, Dot(unit, point), material};
}

// `turn` holds the cosine and sine of the angle in x and y, as YawVector returns them.
Vec3 TurnedAboutZ(Vec3 v, Vec3 turn) {
    return {v.x * turn.x - v.y * turn.y, v.x * turn.y + v.y * turn.x, v.z};
}

} // namespace

Vec3 YawVector(float degrees) {
    const double radians = degrees * std::numbers::pi / 180;
    // In doubles the cosine of 90 degrees comes out near 6e-17; clearing such remnants makes
    // YawVector(90) exactly (0, 1, 0), so turned axial sides stay axial.
    const auto exact = [](double value) { return std::abs(value) < 1e-9 ? 0.0f : static_cast<float>(value); };
    return {exact(std::cos(radians)), exact(std::sin(radians)), 0};
}

Material Material::At(Vec3 point) const {
    Material moved = *this;
    moved.anchor = point;
    return moved;
}

Material Material::Turned(float degrees) const {
    Material turned = *this;
    turned.rotation += degrees;
    return turned;
}

TextureAxes Material::AxesOn(Vec3 face_normal) const {
    // Explicit axes win outright: scale, rotation and anchor are then ignored.
    if (axes)
        return *axes;
    const bool level = std::abs(face_normal.z) >= FLOOR_COSINE;
    // On a wall this is the viewer's right: a normal of (1, 0, 0) gives (0, 1, 0). A vertical
    // normal has no horizontal part to normalize, which the level case avoids.
    const Vec3 right = level ? Vec3{1, 0, 0} : Normalized({-face_normal.y, face_normal.x, 0});
    const Vec3 down = level ? Vec3{0, -1, 0} : Vec3{0, 0, -1};
    const Vec3 turn = YawVector(rotation);
    const Vec3 s_axis = (right * turn.x + down * turn.y) / scale;
    const Vec3 t_axis = (down * turn.x - right * turn.y) / scale;
    // These offsets make the anchor come out at s = 0, t = 0.
    return {s_axis, t_axis, -Dot(anchor, s_axis), -Dot(anchor, t_axis)};
}

Brush& Brush::Paint(Vec3 direction, const Material& material) {
    for (BrushSide& side : sides)
        if (Dot(side.normal, Normalized(direction)) >= PAINT_COSINE)
            side.material = material;
    return *this;
}

Brush& Brush::Cut(Vec3 normal, Vec3 point) {
    sides.push_back(SideThrough(normal, point, sides.at(0).material));
    return *this;
}

Brush& Brush::Move(Vec3 offset) {
    for (BrushSide& side : sides) {
        // A side x <= 64 moved by 16 along x becomes x <= 80, and its opposite -x <= 0 becomes -x
        // <= -16.
        side.dist += Dot(side.normal, offset);
        side.material.anchor += offset;
        if (std::optional<TextureAxes>& axes = side.material.axes) {
            axes->s_offset -= Dot(axes->s_axis, offset);
            axes->t_offset -= Dot(axes->t_axis, offset);
        }
    }
    return *this;
}

Brush& Brush::Turn(float yaw_degrees) {
    const Vec3 turn = YawVector(yaw_degrees);
    for (BrushSide& side : sides) {
        // The turn is about an axis through the origin, so `dist` and the texture offsets stay as
        // they are.
        side.normal = TurnedAboutZ(side.normal, turn);
        side.material.anchor = TurnedAboutZ(side.material.anchor, turn);
        if (std::optional<TextureAxes>& axes = side.material.axes) {
            axes->s_axis = TurnedAboutZ(axes->s_axis, turn);
            axes->t_axis = TurnedAboutZ(axes->t_axis, turn);
        }
    }
    return *this;
}

Brush& Brush::Filled(Fill new_fill) {
    fill = new_fill;
    return *this;
}

Brush& Brush::As(BrushRole new_role) {
    role = new_role;
    return *this;
}

Brush BoxBrush(Vec3 mins, Vec3 maxs, const Material& material) {
    Brush brush;
    for (int axis = 0; axis < 3; axis++) {
        Vec3 normal;
        normal[axis] = 1;
        brush.sides.push_back({normal, maxs[axis], material});
        brush.sides.push_back({-normal, -mins[axis], material});
    }
    return brush;
}

Brush WedgeBrush(Vec3 mins, Vec3 maxs, Vec3 uphill, const Material& material) {
    const Vec3 size = maxs - mins;
    // Perpendicular to the slope: a box of 128 by 64 by 32 with uphill (1, 0, 0) gives (-32, 0,
    // 128). Through the box's centre, that plane meets the floor at one end and the top at the
    // other.
    const Vec3 normal = Vec3{0, 0, std::abs(Dot(size, uphill))} - uphill * size.z;
    return BoxBrush(mins, maxs, material).Cut(normal, Lerp(mins, maxs, 0.5f));
}

Brush PrismBrush(const std::vector<Vec3>& outline, Vec3 sweep, const Material& material) {
    // The first three corners must not lie on one line, or there is no facing to take. The winding
    // sign then makes both outline orders give outward normals.
    Vec3 facing = Cross(outline.at(1) - outline.at(0), outline.at(2) - outline.at(0));
    const float winding = Dot(facing, sweep) > 0 ? 1.0f : -1.0f;
    facing *= winding;
    Brush brush;
    brush.sides = {SideThrough(-facing, outline[0], material), SideThrough(facing, outline[0] + sweep, material)};
    for (size_t i = 0; i < outline.size(); i++)
        brush.Cut(Cross(outline[(i + 1) % outline.size()] - outline[i], sweep) * winding, outline[i]);
    return brush;
}

Brush ColumnBrush(Vec3 base, float base_radius, float top_radius, float height, int side_count,
                  const Material& material) {
    Brush brush;
    brush.sides = {{{0, 0, -1}, -base.z, material}, {{0, 0, 1}, base.z + height, material}};
    for (int i = 0; i < side_count; i++) {
        // The tilt follows the taper: radii 32 and 16 over a height of 64 give a z part of 0.25,
        // which brings the side in by 16 at the top.
        const Vec3 outward = YawVector(360.0f * static_cast<float>(i) / static_cast<float>(side_count));
        brush.Cut(outward + Vec3{0, 0, (base_radius - top_radius) / height}, base + outward * base_radius);
    }
    return brush;
}

} // namespace formats

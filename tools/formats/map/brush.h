// Convex brushes, the shapes that maps are made of.
#pragma once

#include "core/vec3.h"

#include <optional>
#include <string>
#include <vector>

namespace formats {

// What a brush is filled with; the values are those of a leaf's contents.
enum class Fill { Air = -1, Solid = -2, Water = -3, Slime = -4, Lava = -5, Sky = -6 };

enum class BrushRole {
    Structure, // drawn, solid to everything, and hides what is behind it from the visibility rows
    Detail,    // as Structure but hides nothing, which keeps small shapes cheap
    Ornament,  // as Detail, but boxes pass through it
    Barrier,   // not drawn; stops boxes only
};

// Texel coordinates: s = point · s_axis + s_offset, and likewise t, which runs down the picture.
struct TextureAxes {
    Vec3 s_axis, t_axis;
    float s_offset = 0, t_offset = 0;
};

// A texture and how it lies on a side. Unless `axes` are given it stands upright on walls, at any angle, and has
// north at its top on floors and ceilings.
struct Material {
    Material(const char* name = "wall") : texture(name) {}
    Material(std::string name, float units_per_texel = 1) : texture(std::move(name)), scale(units_per_texel) {}

    // A copy with the picture's top left corner at `point`.
    Material At(Vec3 point) const;

    // A copy with the picture turned by `degrees` about its top left corner.
    Material Turned(float degrees) const;

    TextureAxes AxesOn(Vec3 face_normal) const;

    std::string texture;
    float scale = 1;
    float rotation = 0;
    Vec3 anchor;
    std::optional<TextureAxes> axes;
};

// The brush lies where point · normal <= dist; the normal has length 1.
struct BrushSide {
    Vec3 normal;
    float dist = 0;
    Material material;
};

// The methods change the brush and return it, so that they chain.
struct Brush {
    std::vector<BrushSide> sides;
    Fill fill = Fill::Solid;
    BrushRole role = BrushRole::Structure;

    // Gives the material to the sides whose normal is within 40 degrees of `direction`.
    Brush& Paint(Vec3 direction, const Material& material);

    // Cuts off what lies beyond the plane through `point`; the new side takes the first side's material.
    Brush& Cut(Vec3 normal, Vec3 point);

    // Move and Turn (about the z axis through the origin) carry the materials' anchors along.
    Brush& Move(Vec3 offset);
    Brush& Turn(float yaw_degrees);

    Brush& Filled(Fill new_fill);
    Brush& As(BrushRole new_role);
};

Brush BoxBrush(Vec3 mins, Vec3 maxs, const Material& material = {});

// A ramp in the box that rises from its floor to its top along `uphill`, which is a horizontal axis or its negative.
Brush WedgeBrush(Vec3 mins, Vec3 maxs, Vec3 uphill, const Material& material = {});

// A flat convex outline, in either order, swept along `sweep`.
Brush PrismBrush(const std::vector<Vec3>& outline, Vec3 sweep, const Material& material = {});

// An upright regular column on `base`, tapering when its radii (from the axis to the middle of a side) differ.
Brush ColumnBrush(Vec3 base, float base_radius, float top_radius, float height, int side_count,
                  const Material& material = {});

// The horizontal unit vector of a yaw, exact at multiples of 90 degrees.
Vec3 YawVector(float degrees);

} // namespace formats

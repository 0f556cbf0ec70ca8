// Light styles, the marking of the surfaces that dynamic lights reach, and the light at a point.
#include "renderer/lights.h"

#include "core/numbers.h"
#include "renderer/cvars.h"
#include "resources/model.h"
#include "world/scene.h"
#include "world/view.h"

#include <optional>

namespace {

// Keeps light style brightness, flags the surfaces that live dynamic lights may reach, and reads
// baked light at a point. World marking visits leaves that both the light and the view can see;
// submodels, and lights in a leaf without visibility data, take a plain walk down the tree by
// distance. Both ways end in MarkSurface, which ties the bits to render_frame_number. Sampling
// follows a vertical segment through the same tree and weights the samples by lightstyle_values,
// so the styles have to be updated first for the result to be current.
constexpr int UNPATTERNED_LIGHT_SCALE = 264;
// A pattern letter is worth its distance from 'a': 'a' gives 0, 'm' gives 12 × 25 = 300 and 'z'
// gives 625, against a normal scale of 256.
constexpr int LIGHT_SCALE_PER_LETTER = 25;
constexpr double PATTERN_LETTERS_PER_SECOND = 10;

constexpr float BEHIND_SURFACE_TOLERANCE = 0.25f;
constexpr float ROUNDING_TEXELS = 2; // by which a lightmap's distances may fall short
constexpr float SAMPLE_DEPTH = 2048;
constexpr float FULL_LIGHT = 255;

// Tells the surfaces that one light has already tried, through another leaf, from the rest.
int light_visit_counter = 0;

void MarkSurface(Surface& surface, uint32_t bit) {
    // Bits are cleared lazily, by the first light that marks the surface in a frame. A surface
    // that no light marks keeps its old bits, so dynamic_frame has to be compared before they are
    // believed.
    if (surface.dynamic_frame != render_frame_number)
        surface.dynamic_bits = 0;
    surface.dynamic_frame = render_frame_number;
    surface.dynamic_bits |= bit;
}

// The squared distance, in texels, from a point on the surface's plane to its lightmap, lengthened by `slack`.
float SquaredGapToLightmap(const Surface& surface, Vec3 point, int slack) {
    float squared = 0;
    for (size_t axis = 0; axis < 2; axis++) {
        const float along = surface.texinfo->axes[axis].At(point) - static_cast<float>(surface.texture_mins[axis]);
        // The gap is 0 inside the lightmap, and its fraction is dropped. With an extent of 64 and
        // a slack of 16, a point at 90.7 is clamped to 80 and gives 10; with no slack it gives 26.
        const float gap = std::trunc(along - Com_Clamp(along, 0.0f, static_cast<float>(surface.extents[axis] + slack)));
        squared += gap * gap;
    }
    return squared;
}

// Treats the light as a sphere cut by the surface's plane, counting texels as world units. With a
// reach of 200 and a height of 120, the lightmap must lie less than 160 from the point where the
// light's perpendicular meets the plane.
bool Reaches(const DynamicLight& light, float reach, const Surface& surface, float height, int slack) {
    if (std::abs(height) >= reach)
        return false;
    const Vec3 impact = light.origin - surface.plane->normal * height;
    return height * height + SquaredGapToLightmap(surface, impact, slack) < reach * reach;
}

// Where the plane is farther than the radius, only the light's own side can be reached. Otherwise
// the node's surfaces are tried and both sides walked, one by recursion and the other by the loop.
// Neither visibility nor the side a surface faces is considered.
void R_MarkLitSurfaces(const DynamicLight& light, uint32_t bit, const BspCell* cell) {
    while (!cell->IsLeaf()) {
        const BspNode& node = cell->AsNode();
        const float height = node.plane->DistanceTo(light.origin);
        if (std::abs(height) > light.radius) {
            cell = node.children[height < 0];
            continue;
        }
        for (Surface& surface : node.surfaces) {
            if (Reaches(light, light.radius, surface, height, 0))
                MarkSurface(surface, bit);
        }
        R_MarkLitSurfaces(light, bit, node.children[0]);
        cell = node.children[1];
    }
}

void MarkLitSurfacesOfLeaf(const DynamicLight& light, uint32_t bit, const BspLeaf& leaf) {
    const float reach = light.radius + ROUNDING_TEXELS;
    for (Surface* surface : leaf.surfaces) {
        // Several leaves can list the same surface. The stamp is set before the tests, so a
        // rejected surface is not tried again for this light either.
        if (surface->dynamic_visit == light_visit_counter)
            continue;
        surface->dynamic_visit = light_visit_counter;
        const float height = surface->plane->DistanceTo(light.origin);
        // A SURFACE_BACK surface faces against its plane's normal, so a height of -40 is 40 in
        // front of it. Reaches still needs the unflipped height to find the right point on the
        // plane.
        const bool in_front = (surface->flags & SURFACE_BACK ? -height : height) >= -BEHIND_SURFACE_TOLERANCE;
        if (in_front && Reaches(light, reach, *surface, height, LIGHT_SAMPLE_SPACING))
            MarkSurface(*surface, bit);
    }
}

// Visits the leaves that touch the box and that the view may see; their mark is the one that the root has.
template <class Visit>
void ForEachVisibleLeaf(const BspCell& cell, int mark, Vec3 mins, Vec3 maxs, const Visit& visit) {
    // Rejecting a node drops everything below it, so every ancestor of a visible leaf must carry
    // the mark too, and a node's box must enclose its children.
    if (cell.visible_frame != mark || cell.contents == CONTENTS_SOLID ||
        !BoxesOverlap(cell.mins, cell.maxs, mins, maxs))
        return;
    if (cell.IsLeaf())
        return visit(cell.AsLeaf());
    for (const BspCell* child : cell.AsNode().children)
        ForEachVisibleLeaf(*child, mark, mins, maxs, visit);
}

// Only what both the light and the view can see is looked at, so the light does not pass through thick walls.
void R_MarkLitSurfacesPVS(const DynamicLight& light, uint32_t bit) {
    const Model& world = *cl.world_model;
    const BspLeaf& light_leaf = Mod_PointInLeaf(light.origin, world);
    if (!light_leaf.compressed_vis) {
        R_MarkLitSurfaces(light, bit, world.brush.root);
        return;
    }

    // Has to change before the walk, or surfaces stamped for the previous light would be skipped
    // for this one.
    light_visit_counter++;
    // The box is twice as wide as the light and only narrows the choice of leaves; Reaches makes
    // the final decision for each surface.
    const Vec3 reach = Splat(2 * light.radius);
    const ByteSpan seen_by_light = Mod_LeafVisibility(light_leaf, world);
    const BspCell& root = *world.brush.root;
    ForEachVisibleLeaf(root, root.visible_frame, light.origin - reach, light.origin + reach, [&](const BspLeaf& leaf) {
        const auto number = static_cast<int>(&leaf - world.brush.leaves.data());
        // Leaf 0 has no bit in a visibility row, so leaf 1 is bit 0.
        if (number > 0 && Mod_RowHasBit(seen_by_light, number - 1))
            MarkLitSurfacesOfLeaf(light, bit, leaf);
    });
}

using SampleColor = std::array<int, 3>;

// One light sample with all of its styles; past the lightmap's edge it is the edge's.
SampleColor StyledSample(const Surface& surface, int column, int row) {
    const int width = surface.LightmapWidth(), height = surface.LightmapHeight();
    // Only the upper edge is clamped, because SampleSurface has already turned away negative
    // positions.
    const uint8_t* sample = surface.samples + (std::min(row, height - 1) * width + std::min(column, width - 1)) * 3;
    SampleColor sum{};
    for (size_t map = 0; map < surface.styles.size() && surface.styles[map] != NO_LIGHT_STYLE; map++) {
        // The maps of the styles lie one after another, three bytes to a sample. In a lightmap of
        // 5 by 4, each map takes 60 bytes and the third starts at 120.
        const uint8_t* styled = sample + map * static_cast<size_t>(width * height * 3);
        for (size_t channel = 0; channel < sum.size(); channel++)
            sum[channel] += styled[channel] * lightstyle_values[surface.styles[map]] / NORMAL_LIGHT_SCALE;
    }
    return sum;
}

// `texels` is the distance from the first sample toward the second.
SampleColor Between(SampleColor from, const SampleColor& to, int texels) {
    // The shift by 4 below stands for a division by the spacing, so the two must change together.
    // It rounds down for negative differences too: from 100 toward 50 at 5 texels is 100 - 16 =
    // 84.
    static_assert(LIGHT_SAMPLE_SPACING == 1 << 4);
    for (size_t channel = 0; channel < from.size(); channel++)
        from[channel] += (to[channel] - from[channel]) * texels >> 4;
    return from;
}

// Nothing when the point lies outside the surface's lightmap.
std::optional<Vec3> SampleSurface(const Surface& surface, Vec3 point) {
    std::array<int, 2> texel{};
    for (size_t axis = 0; axis < 2; axis++) {
        const int64_t along =
            int64_t{Com_TruncateToInt(surface.texinfo->axes[axis].At(point))} - surface.texture_mins[axis];
        if (along < 0 || along > surface.extents[axis])
            return std::nullopt;
        texel[axis] = static_cast<int>(along);
    }
    // A surface without samples is black, which still counts as a hit and ends the trace.
    if (!surface.samples)
        return Vec3{};

    // Texel 37 lies 5 texels past column 2. At the far edge column + 1 may not exist, and
    // StyledSample then repeats the last one.
    const int column = texel[0] / LIGHT_SAMPLE_SPACING, row = texel[1] / LIGHT_SAMPLE_SPACING;
    const auto along_row = [&](int y) {
        return Between(StyledSample(surface, column, y), StyledSample(surface, column + 1, y),
                       texel[0] % LIGHT_SAMPLE_SPACING);
    };
    const SampleColor color = Between(along_row(row), along_row(row + 1), texel[1] % LIGHT_SAMPLE_SPACING);
    return Vec3{static_cast<float>(color[0]), static_cast<float>(color[1]), static_cast<float>(color[2])};
}

// The light on the first lightmapped surface that the segment crosses.
std::optional<Vec3> R_TraceLightSample(const BspCell& cell, Vec3 start, Vec3 end) {
    if (cell.IsLeaf())
        return std::nullopt;
    const BspNode& node = cell.AsNode();
    const float front = node.plane->DistanceTo(start), back = node.plane->DistanceTo(end);
    const bool side = front < 0;
    if ((back < 0) == side)
        return R_TraceLightSample(*node.children[side], start, end);

    // The ends lie on different sides, so the divisor cannot be 0. Distances of 30 and -90 put the
    // crossing at 30 / 120, a quarter of the way.
    const Vec3 crossing = Lerp(start, end, front / (front - back));
    // The near half, then this plane, then the far half: this order makes the first hit the
    // nearest one.
    if (const auto nearer = R_TraceLightSample(*node.children[side], start, crossing))
        return nearer;
    for (const Surface& surface : node.surfaces) {
        if (surface.flags & SURFACE_TILED)
            continue;
        if (const auto light = SampleSurface(surface, crossing))
            return light;
    }
    return R_TraceLightSample(*node.children[!side], crossing, end);
}

} // namespace

void R_ResetLightStyles() {
    lightstyle_values.fill(UNPATTERNED_LIGHT_SCALE);
}

void R_UpdateLightStyles() {
    const auto step = static_cast<unsigned>(Com_TruncateToInt(cl.time * PATTERN_LETTERS_PER_SECOND));
    for (size_t style = 0; style < light_styles.size(); style++) {
        const std::string_view pattern = light_styles[style];
        // The empty check also keeps the modulo from dividing by zero. At 3.27 seconds the step is
        // 32, which in a pattern of five letters picks index 2.
        lightstyle_values[style] =
            pattern.empty() ? NORMAL_LIGHT_SCALE : (pattern[step % pattern.size()] - 'a') * LIGHT_SCALE_PER_LETTER;
    }
}

void R_ApplyDynamicLights() {
    for (size_t index = 0; index < dynamic_lights.size(); index++) {
        if (dynamic_lights[index].IsAlive())
            R_MarkLitSurfacesPVS(dynamic_lights[index], R_DynamicLightBit(index));
    }
}

void R_ApplyDynamicLightsTo(const BrushData& submodel) {
    for (size_t index = 0; index < dynamic_lights.size(); index++) {
        if (dynamic_lights[index].IsAlive())
            R_MarkLitSurfaces(dynamic_lights[index], R_DynamicLightBit(index), submodel.root);
    }
}

Vec3 R_SampleLightAt(Vec3 point) {
    const BrushData& world = cl.world_model->brush;
    // A map without light data counts as fully lit, and r_ambient is not added. In a lit map, a
    // point with no lightmapped surface within SAMPLE_DEPTH below it gets r_ambient alone.
    if (world.light_data.empty())
        return Splat(FULL_LIGHT);
    return Splat(r_ambient.value) +
           R_TraceLightSample(*world.root, point, point - Vec3{0, 0, SAMPLE_DEPTH}).value_or(Vec3{});
}

// A place in a map with axes of its own, and the pieces of the temple's architecture that can be built there.
#include "sample/maps/site.h"

namespace sample {

using formats::PrismBrush;
using formats::YawVector;

namespace {

// Places shapes and entities in a formats::Map through local axes, and composes architecture from
// them. A Site holds a reference to the map with an origin and a yaw; At derives a new Site that
// shares the map, so pieces nest without any coordinates of the world. Geometry passes through Add
// or BrushEntity, which turn and move the brush on its way into the map, while lights and entities
// convert a single point. The free functions build on these methods and on the small helpers for
// rings, drums and squares.
constexpr int ARCH_SEGMENTS = 8;
// Thickness of an arch's ring. AddArcade takes it off half a bay, so that the rings of two
// neighbouring arches meet over their pillar.
constexpr float ARCH_RING = 12;
constexpr float STEP_HEIGHT = 16;
constexpr float STANDING_HEIGHT = 25; // of an entity's origin, just clear of the floor

// A point of a circle in the xz plane, `step` of `steps` round from the x axis.
Vec3 OnCircle(Vec3 centre, float radius, int step, int steps) {
    // Multiplying by 360.0f first keeps the division in floating point. Step 4 of 16 gives 90
    // degrees, the top of the circle, since the vector's y is used as z.
    const Vec3 direction = YawVector(360.0f * step / steps);
    return centre + Vec3{direction.x, 0, direction.y} * radius;
}

// With `count` equal to `steps` the segments close into a full ring; with half of it, they form
// the upper half, from the x axis over to its other end.
void AddRingSegments(const Site& site, Vec3 centre, float inner, float outer, float depth, int count, int steps,
                     const Material& material) {
    for (int i = 0; i < count; i++)
        site.Add(PrismBrush({OnCircle(centre, inner, i, steps), OnCircle(centre, outer, i, steps),
                             OnCircle(centre, outer, i + 1, steps), OnCircle(centre, inner, i + 1, steps)},
                            {0, depth, 0}, material),
                 BrushRole::Ornament);
}

void AddSquare(const Site& site, float half_width, float bottom, float top, const Material& material) {
    site.Ornament({-half_width, -half_width, bottom}, {half_width, half_width, top}, material);
}

void AddDrum(const Site& site, float z, float base_radius, float top_radius, float height, const Material& material,
             int sides = 8) {
    site.Add(ColumnBrush({0, 0, z}, base_radius, top_radius, height, sides, material), BrushRole::Ornament);
}

// One plain box for players to slide along, in place of a shape with many sides.
void AddBarrier(const Site& site, float half_width, float height) {
    site.Add(BoxBrush({-half_width, -half_width, 0}, {half_width, half_width, height}), BrushRole::Barrier);
}

void AddPillarBase(const Site& site, float radius, float height) {
    AddSquare(site, radius + 6, 0, 12, SANDSTONE);
    AddDrum(site, 12, radius + 4, radius, 8, SANDSTONE);
    AddBarrier(site, radius + 2, height);
}

} // namespace

// The point is taken in this site's axes, before the new turn applies. Hence At({}, 90).At({0,
// -512, 0}) from an unturned site at the centre lies at (512, 0), whereas At({0, -512, 0}, 90)
// lies at (0, -512).
Site Site::At(Vec3 point, float turn) const {
    Site site = *this;
    site.origin = InWorld(point);
    site.yaw += turn;
    return site;
}

Vec3 Site::InWorld(Vec3 point) const {
    return origin + YawVector(yaw) * point.x + YawVector(yaw + 90) * point.y + UP * point.z;
}

Brush Site::InWorld(Brush brush) const {
    return brush.Turn(yaw).Move(origin);
}

// The 90 is there because entities face along y. fmod keeps the sign of its first argument, so 720
// is added to bring negative yaws such as -90 into the range from 0 to 360.
float Site::Heading(float turn) const {
    return std::fmod(yaw + turn + 90 + 720, 360.0f);
}

// The brush returned is already in the world's axes. Paint or Cut with a horizontal direction must
// therefore be applied before Add; afterwards only UP and -UP mean the same in both.
Brush& Site::Add(Brush brush, BrushRole role) const {
    return map.Add(InWorld(std::move(brush))).As(role);
}

Brush& Site::Room(Vec3 mins, Vec3 maxs, const Material& walls, const Material& floor) const {
    return Add(BoxBrush(mins, maxs, walls), BrushRole::Structure).Filled(Fill::Air).Paint(-UP, floor);
}

Brush& Site::Block(Vec3 mins, Vec3 maxs, const Material& material) const {
    return Add(BoxBrush(mins, maxs, material), BrushRole::Detail);
}

Brush& Site::Ornament(Vec3 mins, Vec3 maxs, const Material& material) const {
    return Add(BoxBrush(mins, maxs, material), BrushRole::Ornament);
}

void Site::Light(Vec3 point, Vec3 color, float brightness, float range, LightStyle style) const {
    constexpr float SOURCE_RADIUS = 6;
    map.lights.push_back({InWorld(point), brightness, color, style, range, SOURCE_RADIUS});
}

formats::MapEntity& Site::Entity(std::string_view classname, Vec3 point, float turn) const {
    return map.AddEntity(classname, InWorld(point)).Set("angle", Heading(turn));
}

formats::MapEntity& Site::Place(std::string_view classname, Vec3 point, float turn) const {
    return Entity(classname, point + UP * STANDING_HEIGHT, turn);
}

formats::MapEntity& Site::BrushEntity(std::string_view classname, Brush brush) const {
    return map.AddBrushEntity(classname, InWorld(std::move(brush)));
}

formats::MapEntity& Site::Trigger(std::string_view classname, Vec3 mins, Vec3 maxs) const {
    return BrushEntity(classname, BoxBrush(mins, maxs).As(BrushRole::Barrier));
}

// Fills the wall above the curve with a box per segment, from the spring to `top`, and cuts off
// what lies on the arch's side of the segment's chord. Angles grow from the x axis, so `to` lies
// at a smaller x than `from` and supplies the box's lower corner.
void AddArch(const Site& site, const ArchShape& arch, float top, const Material& wall) {
    constexpr float PROUD = 4; // of the ring over the wall
    const Vec3 centre = {0, arch.back, arch.spring};
    const float radius = arch.half_width, depth = arch.front - arch.back;
    for (int i = 0; i < ARCH_SEGMENTS; i++) {
        const Vec3 from = OnCircle(centre, radius + ARCH_RING, i, 2 * ARCH_SEGMENTS);
        const Vec3 to = OnCircle(centre, radius + ARCH_RING, i + 1, 2 * ARCH_SEGMENTS);
        // A segment whose lower end is not at least 1 below `top` leaves no wall to fill. A
        // passage with half_width 48 and spring 80 has its top at 128; the ring's two highest
        // segments start about 55 over the spring, at 135, and are skipped.
        if (std::min(from.z, to.z) < top - 1)
            site.Add(BoxBrush({to.x, arch.back, arch.spring}, {from.x, arch.front, top}, wall)
                         .Cut(Cross(to - from, NORTH), from),
                     BrushRole::Ornament);
    }
    AddRingSegments(site, centre - NORTH * PROUD, radius, radius + ARCH_RING, depth + 2 * PROUD, ARCH_SEGMENTS,
                    2 * ARCH_SEGMENTS, SANDSTONE);
    const float crown = arch.spring + radius;
    site.Ornament({-7, arch.back - 2 * PROUD, crown - 4}, {7, arch.front + 2 * PROUD, crown + 16}, SANDSTONE);
}

void AddPassage(const Site& site, const ArchShape& arch) {
    const float width = arch.half_width, top = arch.spring + width;
    site.Room({-width, arch.back, 0}, {width, arch.front, top}, SANDSTONE, TILES);
    AddArch(site, arch, top, STONE_WALL);
    for (const float x : {-width - ARCH_RING, width})
        site.Ornament({x, arch.back - 4, 0}, {x + ARCH_RING, arch.front + 4, arch.spring}, SANDSTONE);
}

// Needs a height over 40, the sum of base and capital. At 104 the shaft runs from 20 to 84, the
// brass to 96 and the slab to 104.
void AddPillar(const Site& site, float radius, float height) {
    AddPillarBase(site, radius, height);
    AddDrum(site, 20, radius, radius, height - 40, FLUTES);
    AddDrum(site, height - 20, radius, radius + 6, 12, BRASS);
    AddSquare(site, radius + 8, height - 8, height, SANDSTONE);
}

void AddStump(const Site& site, float radius, float height) {
    AddPillarBase(site, radius, height);
    site.Add(ColumnBrush({0, 0, 20}, radius, radius, height, 8, FLUTES).Cut({0.5f, 0.3f, 1}, UP * height),
             BrushRole::Ornament);
}

void AddArcade(const Site& site, int bays, float bay_width, float spring, float top) {
    constexpr float HALF_DEPTH = 14;
    for (int i = 0; i <= bays; i++) {
        const float x = (i - bays / 2.0f) * bay_width;
        AddPillar(site.At({x, 0, 0}), 12, spring);
        if (i < bays)
            AddArch(site.At({x + bay_width / 2, 0, 0}), {bay_width / 2 - ARCH_RING, spring, -HALF_DEPTH, HALF_DEPTH},
                    top, STONE_WALL);
    }
}

void AddBand(const Site& site, float half_length, float z, float depth, const Material& material) {
    // Anchoring the material at z makes the pattern start at the band's lower edge, at whatever
    // height it hangs.
    site.Add(BoxBrush({-half_length, 0, z}, {half_length, depth, z + 16}, material.At(UP * z))
                 .Paint(UP, SANDSTONE)
                 .Paint(-UP, SANDSTONE),
             BrushRole::Ornament);
}

void AddPilaster(const Site& site, float height) {
    site.Block({-16, 0, 0}, {16, 12, height}, FLUTES);
    site.Ornament({-20, 0, 0}, {20, 16, 24}, SANDSTONE);
    AddBand(site, 22, height - 16, 18, MOULDING);
}

void AddStairs(const Site& site, float half_width, int steps, float tread) {
    for (int i = 0; i < steps; i++)
        site.Block({-half_width, i * tread, i * STEP_HEIGHT}, {half_width, steps * tread, (i + 1) * STEP_HEIGHT},
                   SANDSTONE)
            .Paint(UP, FLAGSTONES);
    for (const float x : {-half_width - 16, half_width}) {
        const float length = steps * tread, height = steps * STEP_HEIGHT;
        // The plane rises `height` over `length`, the slope of the steps, from 24 at the near
        // edge; the box's top levels it off at the far end.
        site.Add(BoxBrush({x, -8, 0}, {x + 16, length, height + 20}, STONE_WALL)
                     .Cut({0, -height, length}, {0, -8, 24})
                     .Paint(UP, SANDSTONE),
                 BrushRole::Detail);
    }
}

void AddRing(const Site& site, float inner_radius, float outer_radius, float half_depth, const Material& material) {
    constexpr int SEGMENTS = 16;
    AddRingSegments(site, {0, -half_depth, 0}, inner_radius, outer_radius, 2 * half_depth, SEGMENTS, SEGMENTS,
                    material);
}

void AddTower(const Site& site, float radius, float height) {
    site.Add(ColumnBrush({}, radius, radius, height, 8, STONE_WALL), BrushRole::Detail);
    AddDrum(site, 0, radius + 6, radius + 2, 32, SANDSTONE);
    AddDrum(site, height - 96, radius + 4, radius + 4, 16, GLYPH_BAND.At(UP * (height - 96)));
    AddDrum(site, height - 16, radius, radius + 14, 16, SANDSTONE);
    AddDrum(site, height, radius + 18, 2, radius * 1.75f, VERDIGRIS);
    for (int side = 0; side < 4; side++)
        site.At({}, 90.0f * side).Ornament({-6, radius - 4, height - 64}, {6, radius, height - 28}, COALS);
}

void AddTorch(const Site& site) {
    site.Ornament({-6, 0, -26}, {6, 2, -2}, BRASS);
    site.Entity("light_sconce", {0, 13, 0});
    site.Light({0, 24, 12}, FIRE_LIGHT, 190, 330, STYLE_TORCH);
}

void AddBanner(const Site& site) {
    // To someone facing a wall, x grows to the left, so (32, 0, 0) is the upper left corner of the
    // banner as seen from the room. The rune is anchored the same way.
    site.Ornament({-32, 6, -128}, {32, 7, 0}, BANNER.At({32, 0, 0}));
    site.Ornament({-38, 0, -2}, {38, 10, 3}, BRASS);
}

void AddRune(const Site& site) {
    site.Ornament({-16, 0, -16}, {16, 3, 16}, RUNE.At({16, 0, 16}));
    site.Light({0, 18, 0}, GLYPH_LIGHT, 90, 130, STYLE_PULSE);
}

void AddBrazier(const Site& site) {
    AddSquare(site, 14, 0, 8, SANDSTONE);
    AddDrum(site, 8, 9, 6, 22, SANDSTONE);
    site.Add(ColumnBrush(UP * 30, 8, 19, 12, 8, BRASS), BrushRole::Ornament);
    AddDrum(site, 42, 16, 7, 5, COALS);
    AddBarrier(site, 16, 44);
    site.Entity("light_torch", UP * 44);
    site.Light(UP * 76, FIRE_LIGHT, 210, 380, STYLE_TORCH);
}

void AddObelisk(const Site& site, float height) {
    AddSquare(site, 22, 0, 16, MOULDING);
    AddSquare(site, 18, 16, 24, SANDSTONE);
    AddDrum(site, 24, 14, 10, height - 24, TEAL_BRICK, 4);
    AddSquare(site, 15, 56, 72, GLYPH_BAND.At(UP * 56));
    AddSquare(site, 13, height, height + 4, BRASS);
    AddDrum(site, height + 8, 1, 9, 10, CRYSTAL, 4);
    AddDrum(site, height + 18, 9, 0.5f, 24, CRYSTAL, 4);
    AddBarrier(site, 20, height);
    for (int side = 0; side < 4; side++)
        site.Light(YawVector(45 + 90.0f * side) * 40 + UP * (height + 8), GLYPH_LIGHT, 55, 300);
}

void AddLamp(const Site& site, float drop, LightStyle style) {
    AddSquare(site, 1, -drop, 0, BRASS);
    AddDrum(site, -drop - 8, 12, 3, 8, BRASS, 4);
    AddDrum(site, -drop - 30, 1, 9, 22, CRYSTAL, 4);
    site.Light(UP * (-drop - 44), GLYPH_LIGHT, 170, 360, style);
}

formats::MapEntity& AddPortal(const Site& site, std::string_view trigger_class) {
    AddPassage(site, {48, 80, -32, 0});
    site.Ornament({-48, -34, 0}, {48, -30, 128}, CRYSTAL);
    site.Add(BoxBrush({-48, -24, 0}, {48, -20, 128}, PORTAL).Filled(Fill::Water), BrushRole::Detail);
    site.Light({0, 16, 64}, GLYPH_LIGHT, 190, 300, STYLE_PULSE);
    site.Entity("ambient_hum", {0, 0, 64});
    // The trigger covers the sheet and 8 more in front of it. It is returned so that the caller
    // can set where it leads.
    return site.Trigger(trigger_class, {-48, -24, 0}, {48, -12, 128});
}

void AddDoors(const Site& site, float height, std::string_view name) {
    for (const float side : {-1.0f, 1.0f}) {
        Material leaf = DOOR_LEAF;
        // The leaves mirror the picture about the gap: its column is 128 at x = 0 and 0 at x = 64
        // or -64. Its row runs from 256 at the floor to 0 at `height`, which must not be zero.
        leaf.axes = {{-side * 2, 0, 0}, UP * (-256 / height), 128, 256};
        const Brush brush = BoxBrush({std::min(0.0f, side * 64), -6, 0}, {std::max(0.0f, side * 64), 6, height}, BRASS)
                                .Paint(NORTH, leaf)
                                .Paint(-NORTH, leaf);
        // Each leaf opens away from the middle: for side 1, Heading(-90) is 0 on an unturned site,
        // which is along x.
        formats::MapEntity& door =
            site.BrushEntity("func_door", brush).Set("angle", site.Heading(-90 * side)).Set("lip", 4);
        if (!name.empty())
            door.Set("targetname", name).Set("wait", -1);
    }
}

} // namespace sample

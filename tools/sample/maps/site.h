// A place in a map with axes of its own, and the pieces of the temple's architecture that can be built there.
#pragma once

#include "formats/map/map.h"
#include "sample/maps/textures.h"

namespace sample {

using formats::BoxBrush;
using formats::Brush;
using formats::BrushRole;
using formats::ColumnBrush;
using formats::Fill;
using formats::Material;

constexpr Vec3 EAST = {1, 0, 0}, NORTH = {0, 1, 0}, UP = {0, 0, 1};

constexpr Vec3 FIRE_LIGHT = {1, 0.6f, 0.28f};
constexpr Vec3 LAVA_LIGHT = {1, 0.4f, 0.14f};
constexpr Vec3 GLYPH_LIGHT = {0.3f, 0.85f, 1};

// The patterns that the game logic gives these numbers.
enum LightStyle { STYLE_STEADY, STYLE_TORCH, STYLE_PULSE, STYLE_FAILING };

// What belongs on a wall takes x to run along it and y to point out of it, into the room.
class Site {
public:
    explicit Site(formats::Map& target) : map(target) {}

    // A site at a point of this one, turned further by `turn` degrees.
    Site At(Vec3 point, float turn = 0) const;

    Vec3 InWorld(Vec3 point) const;
    Brush InWorld(Brush brush) const;

    Brush& Add(Brush brush, BrushRole role) const;
    Brush& Room(Vec3 mins, Vec3 maxs, const Material& walls, const Material& floor) const;
    Brush& Block(Vec3 mins, Vec3 maxs, const Material& material) const;
    Brush& Ornament(Vec3 mins, Vec3 maxs, const Material& material) const;

    void Light(Vec3 point, Vec3 color, float brightness, float range, LightStyle style = STYLE_STEADY) const;

    // Entities face along y unless `turn` says otherwise. Place stands one on the floor at `point`.
    formats::MapEntity& Entity(std::string_view classname, Vec3 point, float turn = 0) const;
    formats::MapEntity& Place(std::string_view classname, Vec3 point, float turn = 0) const;
    formats::MapEntity& BrushEntity(std::string_view classname, Brush brush) const;
    formats::MapEntity& Trigger(std::string_view classname, Vec3 mins, Vec3 maxs) const;

    // The world's yaw of a direction that is `turn` degrees from this site's y axis.
    float Heading(float turn) const;

private:
    formats::Map& map;
    Vec3 origin;
    float yaw = 0;
};

// A round arch over the site's origin, through the wall from y = `back` to y = `front`.
struct ArchShape {
    float half_width = 64;
    float spring = 112; // the height at which the curve begins
    float back = -16, front = 0;
};

// The ring of an arch, and the wall beside it up to `top`.
void AddArch(const Site& site, const ArchShape& arch, float top, const Material& wall);

// Digs an arched passage and frames both of its ends.
void AddPassage(const Site& site, const ArchShape& arch);

// A fluted column with a base and a capital; a stump has no capital and a broken top.
void AddPillar(const Site& site, float radius, float height);
void AddStump(const Site& site, float radius, float height);

// A row of arches on pillars along x, centred on the site, under a wall that reaches to `top`.
void AddArcade(const Site& site, int bays, float bay_width, float spring, float top);

// A band 16 high along a wall, from -half_length to half_length, standing `depth` out of it.
void AddBand(const Site& site, float half_length, float z, float depth, const Material& material);

// A flat pier against a wall.
void AddPilaster(const Site& site, float height);

// Steps 16 high that climb along y.
void AddStairs(const Site& site, float half_width, int steps, float tread);

// A flat ring about the y axis.
void AddRing(const Site& site, float inner_radius, float outer_radius, float half_depth, const Material& material);

// A round tower with a pointed roof and lit windows.
void AddTower(const Site& site, float radius, float height);

// These hang on a wall at the site's origin: the banner by its top, the others by their middle.
void AddTorch(const Site& site);
void AddBanner(const Site& site);
void AddRune(const Site& site);

// These stand on the floor and give light.
void AddBrazier(const Site& site);
void AddObelisk(const Site& site, float height);

// A glowing crystal that hangs on a rod of length `drop` from the site's origin.
void AddLamp(const Site& site, float drop, LightStyle style = STYLE_STEADY);

// A shimmering arch in a wall. Returns its trigger, of the class given.
formats::MapEntity& AddPortal(const Site& site, std::string_view trigger_class);

// Two leaves that fill a passage 128 wide and up to 192 high, and slide apart. With a name they wait to be triggered.
void AddDoors(const Site& site, float height, std::string_view name = {});

} // namespace sample

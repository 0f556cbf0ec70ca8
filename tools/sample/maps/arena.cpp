// "arena": a square pit on the summit, with a cloister round it, a gallery above, and a shrine in a ring of lava.
#include "sample/catalog.h"
#include "sample/maps/maps.h"
#include "sample/maps/site.h"

namespace sample {
namespace {

// Lays out the arena as brushes, entities and lights. DesignArena sets the map's properties, makes
// a Site at its centre and carves the sky, the gallery, the cloister and the pit, then builds the
// shrine in the middle. AddSide furnishes one quarter and is called four times with a site turned
// by 90 degrees, so a change there shows up on four sides. Stairs, portals and the single entities
// come last.
constexpr float PIT = 512, OUTER = 672; // from the centre to the arcades, and to the outer wall
constexpr float GALLERY = 192, CEILING = 176;

// The moat is dug from -48 to the rim's top at 6 and holds lava up to -16. The island in it
// reaches 8, so the launcher is placed at that height.
void AddShrine(const Site& world) {
    constexpr float PILLARS = 168;
    constexpr float RING = 196; // to the outer bank of the lava
    world.Add(ColumnBrush({}, RING + 12, RING + 12, 6, 8, SANDSTONE), BrushRole::Detail);
    world.Add(ColumnBrush(UP * -48, RING, RING, 54, 8, ROCK).Filled(Fill::Air), BrushRole::Structure);
    world.Add(ColumnBrush(UP * -48, RING, RING, 32, 8, LAVA).Filled(Fill::Lava), BrushRole::Detail);
    world.Add(ColumnBrush(UP * -48, 108, 108, 56, 8, SANDSTONE), BrushRole::Detail);
    world.Add(ColumnBrush({}, 63, 63, 8, 16, STAR_CHART.At({-64, 64, 0})), BrushRole::Ornament);
    for (int side = 0; side < 4; side++) {
        const Site axis = world.At({}, 90.0f * side);
        // The grate spans y from 108 to 196, from the edge of the island to the outer bank, and
        // its top at 6 is level with the rim.
        axis.BrushEntity("func_wall", BoxBrush({-32, 108, 4}, {32, RING, 6}, GRATE));
        axis.Light({108, 108, 16}, LAVA_LIGHT, 170, 340, STYLE_TORCH);
        AddPillar(axis.At({56, 56, 8}), 10, PILLARS - 8);
        AddBand(axis.At({0, 40, 0}), 72, PILLARS, 32, GLYPH_BAND);
    }
    world.Add(ColumnBrush(UP * (PILLARS + 16), 1, 26, 36, 4, CRYSTAL), BrushRole::Ornament);
    world.Add(ColumnBrush(UP * (PILLARS + 52), 26, 1, 72, 4, CRYSTAL), BrushRole::Ornament);
    world.Light(UP * (PILLARS - 24), GLYPH_LIGHT, 190, 400);
    for (int side = 0; side < 4; side++)
        world.At({}, 90.0f * side).Light({0, 56, PILLARS + 64}, GLYPH_LIGHT, 150, 520);
    world.Place("weapon_launcher", UP * 8);
    world.Entity("ambient_hum", UP * PILLARS);
}

// The site is in the middle of one arcade and looks into the pit.
void AddSide(const Site& side) {
    constexpr float BAY = 128, BACK = PIT - OUTER;
    AddArcade(side.At({0, -14, 0}), 7, BAY, 104, CEILING);
    // One end runs 28 past the pit's corner and the other stops at it. As the next side is turned
    // by 90 degrees, the 28 by 28 square at each corner is filled once.
    side.Block({448, -28, 0}, {PIT + 28, 0, CEILING}, STONE_WALL);
    side.Block({-PIT, -28, 0}, {-448, 0, CEILING}, STONE_WALL);
    AddBand(side, PIT, CEILING, 10, MOULDING);

    const Site back = side.At({0, BACK, 0});
    for (const float x : {-448.0f, -320.0f, -192.0f, 192.0f, 320.0f, 448.0f})
        back.Ornament({x - 8, 0, CEILING - 14}, {x + 8, -BACK - 28, CEILING}, TIMBER);
    for (const float way : {-1.0f, 1.0f}) {
        AddTorch(back.At({way * 256, 0, 96}));
        AddTorch(back.At({way * 560, 0, 96}));
        AddPilaster(back.At({way * 192, 0, 0}), CEILING - 14);
        AddPilaster(back.At({way * 448, 0, 0}), CEILING - 14);
        AddBrazier(back.At({way * 192, 48, GALLERY}));
    }

    back.Block({-OUTER, 0, GALLERY}, {OUTER, 16, GALLERY + 24}, SANDSTONE);
    for (float x = -528; x < 528; x += 128)
        back.Block({x, 0, GALLERY + 24}, {x + 32, 16, GALLERY + 56}, STONE_WALL);
    // One tower a side is enough for the four corners. Its centre is 72 from both outer walls, and
    // its widest part, the roof, has a radius of 48 + 18 = 66.
    AddTower(back.At({OUTER - 72, 72, GALLERY}), 48, 208);
    AddObelisk(side.At({352, 160, 0}), 96);

    side.Place("info_player_deathmatch", {-384, -88, 0}, -20);
    side.Place("info_player_deathmatch", {384, -80, GALLERY}, 40);
    side.Place("info_player_deathmatch", {-240, 80, 0}, -30);
    side.Place("item_health", {590, -78, 0});
    side.Place("item_shells", {256, -88, 0});
    side.Place("item_rockets", {-384, -80, GALLERY});
}

} // namespace

formats::Map DesignArena() {
    constexpr std::string_view GALLERY_ARRIVAL = "gallery";
    formats::Map map;
    map.version = 30;
    map.world.Set("message", "The Summit").Set("sounds", TRACK_FIGHTING).Set("sky", SKY_BOX);
    map.daylight = {
        .ambient = {19, 22, 29}, .sky = {22, 30, 46}, .sun = {46, 56, 76}, .toward_sun = {0.5f, 0.6f, 0.62f}};
    map.light_ceiling = 132;

    const Site world(map);
    world.Add(BoxBrush({-OUTER - 16, -OUTER - 16, GALLERY}, {OUTER + 16, OUTER + 16, 720}).Filled(Fill::Sky),
              BrushRole::Structure);
    world.Room({-OUTER, -OUTER, GALLERY}, {OUTER, OUTER, 704}, CLEAR_SKY, FLAGSTONES);
    world.Room({-OUTER, -OUTER, 0}, {OUTER, OUTER, CEILING}, TEAL_BRICK, TILES).Paint(UP, TIMBER);
    // The pit reaches up to GALLERY, not just to CEILING, and so opens the 16 thick floor between
    // cloister and gallery above its square.
    world.Room({-PIT, -PIT, 0}, {PIT, PIT, GALLERY}, STONE_WALL, FLAGSTONES);
    AddShrine(world);
    for (int side = 0; side < 4; side++)
        AddSide(world.At({}, 90.0f * side).At({0, -PIT, 0}));
    for (const float turn : {90.0f, 270.0f}) {
        const Site flight = world.At({}, turn);
        // Twelve steps of 22 are 264 long and 12 * 16 = 192 high, so the flight starts at y = 248
        // and meets the pit's edge level with the gallery.
        AddStairs(flight.At({0, PIT - 12 * 22, 0}), 56, 12, 22);
        AddRune(flight.At({0, OUTER, 88}, 180));
        flight.Place(turn == 90 ? "item_armor" : "weapon_launcher", {0, 600, GALLERY});
    }

    AddPortal(world.At({0, -OUTER, 0}), "trigger_teleport").Set("target", GALLERY_ARRIVAL);
    // The turn of 180 makes arrivals face the shrine: on the unturned site, 180 + 90 gives a
    // heading of 270, south.
    world.Place("info_teleport_destination", {0, 590, GALLERY}, 180).Set("targetname", GALLERY_ARRIVAL);
    world.Entity("misc_sigil", {0, 590, GALLERY + 2});
    AddPortal(world.At({0, OUTER, 0}, 180), "trigger_changelevel").Set("map", "start");
    world.Trigger("trigger_message", {-64, OUTER - 96, 0}, {64, OUTER - 64, 96})
        .Set("message", "This way leads back to the Observatory");
    world.Entity("misc_rain", UP * 640);
    world.Place("info_player_start", {0, -440, 0});
    world.Entity("info_intermission", {-440, -440, 330}).Set("mangle", Vec3{18, 45, 0});
    return map;
}

} // namespace sample

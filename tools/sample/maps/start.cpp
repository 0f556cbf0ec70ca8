// "start": from the court through the orrery hall and down to the forge, whose portal leads to the sanctum and the
// exit.
#include "sample/catalog.h"
#include "sample/maps/maps.h"
#include "sample/maps/site.h"
#include "sample/paint.h"

namespace sample {
namespace {

using formats::WedgeBrush;
using formats::YawVector;

// Lays out the whole of the start map. DesignStart sets the daylight and places the areas at fixed
// points: the night sky, the court with its walls and terrace, the hall behind the facade, the
// descent, the forge and, apart from these, the sanctum. Each area is built from its own Site, so
// its inner numbers are local, while the places where areas meet depend on constants in more than
// one function. A portal joins what no passage joins, through a trigger whose target equals the
// name of an arrival point.
constexpr float WALL_TOP = 288;
constexpr float TERRACE = 96;
constexpr std::string_view SANCTUM_ARRIVAL = "sanctum";

void AddCrag(const Site& site, float radius, float height) {
    const Material rock = {ROCK.texture, 3};
    // Two five-sided shapes overlap at 30 degrees to each other: a stump of 0.6 of the height and,
    // slightly off centre, a spike that reaches it in full.
    site.Add(ColumnBrush({}, radius, radius * 0.55f, height * 0.6f, 5, rock), BrushRole::Ornament);
    site.At({radius * 0.1f, 0, 0}, 30).Add(ColumnBrush({}, radius * 0.9f, 4, height, 5, rock), BrushRole::Ornament);
}

// The air over the walls, and the mountain that shows beyond them.
void AddNight(const Site& world) {
    // The sky box exceeds the air inside it by 16 on the four sides and at the top, which leaves a
    // shell of sky. Both begin at WALL_TOP, where the court's air ends.
    world.Add(BoxBrush({-976, -656, WALL_TOP}, {848, 1232, 848}).Filled(Fill::Sky), BrushRole::Structure);
    world.Room({-960, -640, WALL_TOP}, {832, 1216, 832}, NIGHT_SKY, {ROCK.texture, 4});
    AddCrag(world.At({-720, 940, WALL_TOP}, 10), 190, 520);
    AddCrag(world.At({-780, 560, WALL_TOP}, 50), 140, 400);
    AddCrag(world.At({640, 1000, WALL_TOP}, 75), 150, 460);
}

// The site is in the middle of one side wall.
void AddCloister(const Site& wall) {
    constexpr float BAY = 160, DEPTH = 160, CEILING = 224;
    wall.Room({-400, -DEPTH, 0}, {400, 0, CEILING}, TEAL_BRICK, TILES).Paint(UP, TIMBER);
    AddArcade(wall.At({0, -14, 0}), 5, BAY, 128, CEILING);
    const Site back = wall.At({0, -DEPTH, 0});
    AddBand(back, 400, 0, 4, MOULDING);
    AddBand(back, 400, 160, 4, MOULDING);
    for (int bay = -2; bay <= 2; bay++) {
        // The test for even also works left of the middle, as -1 % 2 is -1 and not zero: torches
        // at bays -2, 0 and 2, runes between them.
        if (bay % 2 == 0)
            AddTorch(back.At({bay * BAY, 0, 96}));
        else
            AddRune(back.At({bay * BAY, 0, 96}));
        if (bay < 2) {
            AddPilaster(back.At({(bay + 0.5f) * BAY, 0, 0}), CEILING - 16);
            back.Ornament({(bay + 0.5f) * BAY - 8, 0, CEILING - 16}, {(bay + 0.5f) * BAY + 8, DEPTH - 28, CEILING},
                          TIMBER);
        }
    }
}

// A cornice, and battlements of which some have fallen.
void AddWallTop(const Site& wall, float half_length, uint32_t seed) {
    AddBand(wall, half_length, WALL_TOP - 56, 4, MOULDING);
    AddBand(wall, half_length, WALL_TOP - 16, 12, MOULDING);
    // A fixed seed ties the ruins to the wall. One number is drawn per place, also where the stone
    // is missing: up to 0.2 leaves a gap, up to 0.4 a stone 16 high, above that one of 32.
    Random random(seed);
    for (float x = 16 - half_length; x < half_length - 40; x += 64)
        if (const float luck = random.Unit(); luck > 0.2f)
            wall.Ornament({x, -16, WALL_TOP}, {x + 32, 8, WALL_TOP + (luck > 0.4f ? 32.0f : 16.0f)}, STONE_WALL);
}

void AddLawn(const Site& site, uint32_t seed) {
    site.Block({-72, -240, 0}, {72, 240, 6}, SANDSTONE);
    site.Ornament({-64, -232, 0}, {64, 232, 6}, MOSS);
    Random random(seed);
    for (float y = -192; y <= 192; y += 64) {
        const Vec3 centre = {random.Between(-28, 28), y, 0};
        // A triangle looks the same after a third of a turn, so 0 to 120 covers its possible
        // directions. The centre takes its random number first; swapping the two draws would
        // change the lawn.
        const float turn = random.Between(0, 120);
        site.Add(formats::PrismBrush({centre + YawVector(turn) * 30, centre + YawVector(turn + 120) * 30,
                                      centre + YawVector(turn + 240) * 30},
                                     UP * 6, GRASS),
                 BrushRole::Ornament);
    }
}

// A drain at its far end hides a flooded vault.
void AddPool(const Site& site) {
    site.Block({-128, -208, 0}, {128, 208, 10}, SANDSTONE);
    site.Room({-112, -192, -112}, {112, 192, 10}, TEAL_BRICK, TILES);
    // The boxes start at the near wall, and each deeper one reaches 16 further: step 0 is 16 long
    // with its top at -6, step 6 is 112 long with its top at -102.
    for (float step = 0; step < 7; step++)
        site.Block({-112, -192, -112}, {112, -176 + 16 * step, -6 - 16 * step}, SANDSTONE);
    site.Room({-40, 192, -112}, {40, 320, -32}, STONE_WALL, TILES);
    site.Room({-96, 320, -112}, {96, 448, -24}, TEAL_BRICK, TILES);
    // One box of water serves pool, drain and vault. Its surface at -2 lies above the ceilings of
    // the drain at -32 and the vault at -24, so neither holds air.
    site.Add(BoxBrush({-112, -192, -112}, {112, 448, -2}, WATER).Filled(Fill::Water), BrushRole::Detail);
    for (const float turn : {90.0f, 270.0f}) {
        const Site wall = site.At({}, turn).At({0, -112, 0});
        AddBand(wall, 192, -40, 2, GLYPH_BAND);
        for (const float x : {-96.0f, 96.0f})
            wall.Light({x, 48, -40}, GLYPH_LIGHT, 120, 260);
    }
    AddRune(site.At({0, 448, -64}, 180));
    site.Place("item_armor", {0, 392, -112});
    site.Trigger("trigger_secret", {-96, 336, -112}, {96, 448, -24});
}

void AddDome(const Site& site) {
    constexpr float RADIUS = 232, DRUM = 64;
    constexpr int SIDES = 16, COURSES = 5;
    site.Add(ColumnBrush({}, RADIUS, RADIUS, DRUM, SIDES, {SANDSTONE.texture, 1}), BrushRole::Ornament);
    for (int i = 0; i < COURSES; i++) {
        // Each course follows 17 degrees of a quarter circle, with x as its radius and y as its
        // height. The fifth ends at 85 degrees, with a radius of about 20 at 231, which leaves a
        // small flat top for the spike.
        const Vec3 low = YawVector(17.0f * i) * RADIUS, high = YawVector(17.0f * (i + 1)) * RADIUS;
        site.Add(ColumnBrush(UP * (DRUM + low.y), low.x, high.x, high.y - low.y, SIDES, VERDIGRIS),
                 BrushRole::Ornament);
    }
    site.Add(ColumnBrush(UP * (DRUM + RADIUS - 4), 14, 1, 64, 4, CRYSTAL), BrushRole::Ornament);

    // The telescope looks out over the court, to one side.
    const Site mount = site.At(UP * (DRUM + 60), 65);
    // EAST and `across` are at right angles to `aim` and to each other, so together they draw the
    // tube's round outline however steeply it points. This holds while `aim` has no x part.
    const Vec3 aim = Normalized({0, 1, 0.33f}), across = Cross(EAST, aim);
    for (const auto& [start, length, radius] : {std::array{160.0f, 170.0f, 24.0f}, std::array{330.0f, 28.0f, 31.0f}}) {
        std::vector<Vec3> outline;
        for (int i = 0; i < 8; i++)
            outline.push_back(aim * start + (EAST * YawVector(45.0f * i).x + across * YawVector(45.0f * i).y) * radius);
        mount.Add(formats::PrismBrush(outline, aim * length, BRASS), BrushRole::Ornament);
    }
    for (const float x : {-150.0f, 150.0f})
        site.Light({x, RADIUS + 20, DRUM + 40}, FIRE_LIGHT, 150, 380);
}

// A round star chart with a brass rim, hung on a wall by its centre.
void AddDial(const Site& site) {
    std::vector<Vec3> outline;
    for (int i = 0; i < 16; i++)
        outline.push_back({YawVector(22.5f * i).x * 64, 0, YawVector(22.5f * i).y * 64});
    site.Add(formats::PrismBrush(outline, NORTH * 6, STAR_CHART.At({64, 0, 64})), BrushRole::Ornament);
    // The rim is 24 deep about the wall's plane, so 12 of it stand out, 6 more than the chart.
    AddRing(site, 64, 72, 12, BRASS);
    site.Light(NORTH * 56, GLYPH_LIGHT, 170, 300);
}

// The site is on the terrace, at the middle of the front.
void AddFacade(const Site& front) {
    constexpr float HEIGHT = 368;
    // This block is the mass that the hall is hollowed out of. It is 704 deep; the hall, 576
    // across, leaves 64 in front, the length of its entrance passage, and 64 behind. The vault's
    // 336 leave 32 of roof.
    front.Add(BoxBrush({-384, -704, 0}, {384, 0, HEIGHT}, STONE_WALL).Paint(UP, ROCK), BrushRole::Structure);
    front.Ornament({-112, -8, 0}, {112, 0, HEIGHT}, TEAL_BRICK);
    AddBand(front, 384, HEIGHT - 16, 20, MOULDING);
    // The planes fall 2 in 5 from the peak in the middle, 64 over 160, and so meet the lower
    // corners of the block.
    front.Add(BoxBrush({-160, -16, HEIGHT}, {160, 16, HEIGHT + 64}, SANDSTONE)
                  .Cut({2, 0, 5}, UP * (HEIGHT + 64))
                  .Cut({-2, 0, 5}, UP * (HEIGHT + 64)),
              BrushRole::Ornament);
    AddDial(front.At(UP * 272));
    for (const float side : {-1.0f, 1.0f}) {
        AddPillar(front.At({side * 124, 28, 0}), 18, HEIGHT - 32);
        AddBand(front.At({side * 124, 0, 0}), 30, HEIGHT - 32, 56, MOULDING);
        AddBand(front.At({side * 240, 0, 0}), 96, HEIGHT - 48, 4, GLYPH_BAND);
        AddBanner(front.At({side * 224, 0, 280}));
        AddTorch(front.At({side * 224, 0, 104}));
        front.Light({side * 224, 72, 190}, FIRE_LIGHT, 110, 260);
        AddTower(front.At({side * 376, -8, 0}), 64, 448);
    }
    AddDome(front.At({0, -288, HEIGHT}));
}

void AddTerrace(const Site& world) {
    world.Add(BoxBrush({-384, 400, 0}, {384, 640, TERRACE}, STONE_WALL).Paint(UP, FLAGSTONES), BrushRole::Structure);
    // Six steps of 24 lead from 256 to 400, the terrace's front, and 6 * 16 = 96 reaches its top.
    AddStairs(world.At({0, 256, 0}), 112, 6, 24);
    for (const float side : {-1.0f, 1.0f}) {
        const Site wall = world.At({side * 256, 400, 0}, 180);
        // The parapets cover 128 to 384 on either side and leave open the stairs with their side
        // walls, 112 + 16 wide from the middle.
        wall.Block({-128, -12, TERRACE}, {128, 0, TERRACE + 24}, SANDSTONE);
        AddBand(wall, 128, TERRACE - 16, 6, MOULDING);
        AddRune(wall.At(UP * 44));
        AddBrazier(world.At({side * 100, 440, TERRACE}));
        AddObelisk(world.At({side * 168, 216, 0}), 128);
    }
    world.Place("item_shells", {-280, 500, TERRACE});
    world.Place("item_health", {280, 500, TERRACE});
}

void AddCourt(const Site& world) {
    world.Room({-384, -512, 0}, {384, 640, WALL_TOP}, STONE_WALL, FLAGSTONES);
    for (const float side : {-1.0f, 1.0f}) {
        AddCloister(world.At({side * 384, -32, 0}, side * 90));
        AddWallTop(world.At({side * 384, 32, 0}, side * 90), 544, side > 0 ? 3 : 8);
        AddLawn(world.At({side * 256, -80, 0}), side > 0 ? 1 : 2);
        AddBrazier(world.At({side * 152, -232, 0}));
        AddTorch(world.At({side * 128, -512, 104}));
    }
    const Site gate = world.At({0, -512, 0});
    AddWallTop(gate, 372, 5);
    AddPassage(gate, {64, 112, -24, 0});
    gate.Ornament({-64, -28, 0}, {64, -20, 176}, TIMBER.Turned(90));
    AddStump(world.At({-264, 232, 0}), 16, 72);
    AddStump(world.At({272, -392, 0}), 16, 48);
    // The vault at the pool's far end lies at y = 296 to 424, under the stairs and the front of
    // the terrace.
    AddPool(world.At({0, -24, 0}));
    AddTerrace(world);
    AddFacade(world.At({0, 640, TERRACE}, 180));

    world.Place("info_player_start", {0, -440, 0});
    world.Entity("info_intermission", {-280, -300, 200}).Set("mangle", Vec3{-4, 70, 0});
    world.Entity("misc_snow", {0, 64, WALL_TOP + 96});
    world.Entity("misc_wisp", {-40, 40, 56});
    world.Entity("misc_wisp", {460, 120, 72});
    world.Place("item_shells", {-464, -352, 0});
    world.Trigger("trigger_message", {-112, 256, 0}, {112, 288, 128})
        .Set("message", "The sentinels still keep watch inside");
}

void AddMirror(const Site& wall) {
    // Each face of a mirror costs a whole scene; as structure, the glass is not cut up by the ornaments around it.
    wall.Add(BoxBrush({-64, 0, 16}, {64, 20, 144}, BRASS).Paint(NORTH, MIRROR.At({64, 0, 144})), BrushRole::Structure);
    for (const float x : {-72.0f, 64.0f})
        wall.Block({x, 0, 0}, {x + 8, 24, 152}, BRASS);
    wall.Block({-64, 0, 0}, {64, 24, 16}, BRASS);
    wall.Ornament({-64, 0, 144}, {64, 24, 152}, BRASS);
}

void AddOrrery(const Site& site) {
    site.Add(ColumnBrush({}, 136, 136, 8, 16, SANDSTONE), BrushRole::Detail);
    site.Add(ColumnBrush({}, 126, 126, 8, 16, Material(STAR_CHART.texture, 1).At({-128, 128, 0})), BrushRole::Ornament);
    site.Add(ColumnBrush(UP * 8, 14, 28, 28, 8, BRASS), BrushRole::Detail); // wide enough for its shadow
    site.Entity("misc_orrery", UP * 64);
    site.Entity("ambient_hum", UP * 64);
    site.Light(UP * 120, GLYPH_LIGHT, 150, 420);

    // A wheel of crystals turns overhead.
    formats::MapEntity& wheel =
        site.BrushEntity("func_rotating", ColumnBrush(UP * 232, 4, 10, 104, 8, BRASS)).Set("speed", 12);
    // The point that the wheel turns about, given in the world's coordinates like its brushes.
    wheel.origin = site.InWorld(UP * 232);
    for (int spoke = 0; spoke < 6; spoke++) {
        const Site arm = site.At(UP * 232, 60.0f * spoke);
        const float reach = spoke % 2 ? 72.0f : 112.0f;
        // Brushes pushed straight onto the entity skip Site::Add, so InWorld has to place them
        // here.
        wheel.brushes.push_back(arm.InWorld(BoxBrush({-2, 0, 0}, {2, reach, 4}, BRASS)));
        wheel.brushes.push_back(arm.InWorld(ColumnBrush({0, reach, -24}, 1, 8, 24, 4, CRYSTAL)));
        wheel.brushes.push_back(arm.InWorld(ColumnBrush({0, reach, 0}, 10, 2, 10, 4, BRASS)));
    }
}

// Eight sides, counted anticlockwise from the entrance in the south.
void AddHall(const Site& hall) {
    constexpr float RADIUS = 288, WALL = 240, VAULT = 96, CROWN = 120;
    hall.Add(ColumnBrush({}, RADIUS, RADIUS, WALL, 8, STONE_WALL).Paint(-UP, TILES).Filled(Fill::Air),
             BrushRole::Structure);
    hall.Add(ColumnBrush(UP * WALL, RADIUS, CROWN, VAULT, 8, TEAL_BRICK).Filled(Fill::Air), BrushRole::Structure);
    // Sides 0, 2, 4 and 6 lie south, east, north and west and take the entrance, the way to the
    // forge, the mirror and the banner. Only the odd ones between them get a torch and conduits.
    for (int side = 0; side < 8; side++) {
        const Site wall = hall.At({}, 45.0f * side).At({0, -RADIUS, 0});
        // Half a side is 288 * tan(22.5 degrees) = 119.3 long, so a half length of 120 just closes
        // the band at the corners.
        AddBand(wall, 120, WALL - 40, 4, GLYPH_BAND);
        AddBand(wall, 120, WALL - 16, 10, MOULDING);
        if (side % 2) {
            AddBand(wall, 120, 0, 4, MOULDING);
            AddTorch(wall.At(UP * 96));
            for (const float x : {-56.0f, 56.0f})
                wall.Ornament({x - 8, 0, 16}, {x + 8, 3, WALL - 40}, CONDUIT.At({x + 8, 0, 0}));
        }
        const Site corner = hall.At({}, 45.0f * side + 22.5f);
        AddPillar(corner.At({0, 280, 0}), 16, WALL - 16);
        corner.Add(
            formats::PrismBrush(
                {{-8, 320, WALL - 16}, {-8, 272, WALL - 16}, {-8, 112, WALL + VAULT - 12}, {-8, 112, WALL + VAULT + 8}},
                EAST * 16, SANDSTONE),
            BrushRole::Ornament);
    }
    hall.Light(UP * 200, GLYPH_LIGHT, 110, 400, STYLE_PULSE);
    AddPassage(hall.At({0, -RADIUS, 0}), {64, 112, -64, 0});
    // The passage is 64 deep, so the doors stand in its middle; 176 is its spring of 112 plus its
    // half width of 64.
    AddDoors(hall.At({0, -RADIUS - 32, 0}), 176);
    AddMirror(hall.At({0, RADIUS, 0}, 180));
    AddBanner(hall.At({-RADIUS, 0, 184}, -90));
    hall.Light({-RADIUS + 72, 0, 120}, FIRE_LIGHT, 90, 220);
    AddOrrery(hall);
    hall.Place("monster_sentinel", {-150, 130, 0}, 200);
    hall.Place("item_health", {-240, 0, 0});
}

// From the hall's east wall: a landing, a turn to the left, and a ramp down that ends facing the forge.
void AddDescent(const Site& site) {
    constexpr float DROP = 128, HEIGHT = 176;
    site.Room({-64, 128, 0}, {64, 288, HEIGHT}, STONE_WALL, TILES).Paint(UP, TIMBER);
    AddPassage(site, {56, 104, 0, 128});
    AddTorch(site.At({0, 288, 96}, 180));

    // The turn of 90 cancels the site's own -90, so the ramp runs north in the map. Its level
    // stretch at the bottom, y = 384 to 512, is centred on 448, which is where the forge's
    // entrance, at 1504 - 1056, opens in the east wall.
    const Site ramp = site.At({-64, 224, 0}, 90);
    ramp.Room({-64, 0, -DROP}, {64, 512, HEIGHT}, STONE_WALL, TILES).Paint(UP, TIMBER);
    ramp.Add(WedgeBrush({-64, 0, -DROP}, {64, 384, 0}, -NORTH, FLAGSTONES), BrushRole::Structure);
    for (const float y : {16.0f, 192.0f, 368.0f}) {
        // The arches sink with the ramp, but less steeply: the floor falls 1 in 3, the spring 1 in
        // 4. At y = 16 the spring is about 97 over the floor, at y = 368 about 127.
        AddArch(ramp, {52, 96 - y / 4, y - 8, y + 8}, HEIGHT, TEAL_BRICK);
        for (const float x : {-64.0f, 52.0f})
            ramp.Block({x, y - 12, -DROP}, {x + 12, y + 12, 96 - y / 4}, SANDSTONE);
    }
    AddLamp(ramp.At({0, 280, HEIGHT}), 64, STYLE_FAILING);
    AddTorch(ramp.At({0, 512, 96 - DROP}, 180));
    ramp.Place("item_shells", {-32, 470, -DROP});
}

void AddLavaChannel(const Site& forge) {
    forge.Room({-320, 256, -80}, {320, 480, 0}, ROCK, COALS);
    forge.Add(BoxBrush({-320, 256, -80}, {320, 480, -32}, LAVA).Filled(Fill::Lava), BrushRole::Detail);
    for (const float y : {244.0f, 480.0f})
        forge.Block({-320, y, -8}, {320, y + 12, 6}, SANDSTONE);
    forge.Block({-56, 244, -8}, {56, 492, 8}, SANDSTONE).Paint(UP, FLAGSTONES);
    for (const float side : {-1.0f, 1.0f}) {
        forge.Block({side * 56 - 6, 244, -12}, {side * 56 + 6, 492, 24}, BRASS);
        const Site wall = forge.At({side * 320, 368, 0}, side * 90);
        wall.Add(BoxBrush({-40, 0, -40}, {40, 8, 208}, LAVA_FALL)
                     .Cut({1, 0, 1}, {20, 0, 208})
                     .Cut({-1, 0, 1}, {-20, 0, 208}),
                 BrushRole::Ornament);
        // With `top` equal to the spring, AddArch finds no segment below it and adds just the ring
        // and its keystone. The fall's cut corners, about 45 from the arch's centre, hide behind
        // that ring, which spans 40 to 52.
        AddArch(wall, {40, 168, 0, 16}, 168, STONE_WALL);
        for (const float x : {-52.0f, 40.0f})
            wall.Ornament({x, 0, -80}, {x + 12, 20, 168}, SANDSTONE);
        for (const float z : {30.0f, 100.0f, 170.0f})
            wall.Light({0, 48, z}, {1, 0.62f, 0.36f}, 130, 260);
        forge.Light({side * 170, 368, 8}, LAVA_LIGHT, 230, 520, STYLE_TORCH);
    }
}

// The site is at the entrance. Beyond the lava a lift climbs to the gallery with the portal.
void AddForge(const Site& forge) {
    constexpr float HEIGHT = 384, GALLERY = 160;
    forge.Room({-320, 0, 0}, {320, 800, HEIGHT}, STONE_WALL, FLAGSTONES).Paint(UP, TIMBER);
    AddPassage(forge, {56, 104, -64, 0});
    AddLavaChannel(forge);
    for (const float y : {200.0f, 536.0f}) {
        AddArcade(forge.At({0, y, 0}), 3, 208, 224, HEIGHT);
        forge.Ornament({-320, y - 20, HEIGHT - 24}, {320, y + 20, HEIGHT}, TIMBER);
    }
    for (const float side : {-1.0f, 1.0f}) {
        forge.Ornament({side * 104 - 10, 0, HEIGHT - 20}, {side * 104 + 10, 800, HEIGHT}, TIMBER.Turned(90));
        AddBand(forge.At({side * 320, 400, 0}, side * 90), 400, 240, 6, MOULDING);
        AddTorch(forge.At({side * 150, 0, 104}));
        AddBrazier(forge.At({side * 176, 150, 0}));
        forge.Light({side * 120, 368, 120}, LAVA_LIGHT, 110, 420);
        AddBanner(forge.At({side * 140, 800, 340}, 180));
        AddTorch(forge.At({side * 96, 672, 96}, 180));
    }

    // The gallery stops at x = 192 and leaves a shaft 128 square for the lift, whose plate keeps 4
    // clear on its four sides.
    forge.Add(BoxBrush({-320, 672, 0}, {192, 800, GALLERY}, TEAL_BRICK).Paint(UP, TILES), BrushRole::Structure);
    AddBand(forge.At({-64, 672, 0}, 180), 256, GALLERY - 16, 6, GLYPH_BAND);
    AddRune(forge.At({0, 672, 80}, 180));
    // The plate is drawn at the top, flush with the gallery. Its underside is 152 above the floor,
    // the `height` it is given.
    forge.BrushEntity("func_plat", BoxBrush({196, 676, GALLERY - 8}, {316, 796, GALLERY}, BRASS))
        .Set("height", GALLERY - 8);
    for (const float x : {224.0f, 288.0f})
        forge.Ornament({x - 8, 798, 0}, {x + 8, 800, HEIGHT}, CONDUIT.At({x + 8, 0, 0}));
    AddLamp(forge.At({256, 720, HEIGHT}), 72);
    forge.Light({256, 720, 72}, GLYPH_LIGHT, 120, 220);
    AddPortal(forge.At({0, 800, GALLERY}, 180), "trigger_teleport").Set("target", SANCTUM_ARRIVAL);

    forge.Place("monster_sentinel", {-200, 600, 0}, 180);
    forge.Place("monster_sentinel", {160, 610, 0}, 180);
    forge.Place("item_health", {-270, 60, 0});
    forge.Place("item_shells", {270, 60, 0});
    forge.Place("weapon_launcher", {-200, 736, GALLERY});
    forge.Place("item_rockets", {-270, 736, GALLERY});
}

// A vaulted nave between two channels of water. A button opens the doors before the exit.
void AddSanctum(const Site& nave) {
    constexpr float LENGTH = 768, SPRING = 144, HEIGHT = 304;
    constexpr std::string_view DOORS = "sanctum_doors";
    nave.Room({-224, 0, 0}, {224, LENGTH, HEIGHT}, STONE_WALL, TILES).Paint(UP, TEAL_BRICK);
    for (const float side : {-1.0f, 1.0f}) {
        nave.Room({side * 192 - 32, 0, -16}, {side * 192 + 32, LENGTH, 0}, SANDSTONE, TEAL_BRICK);
        nave.Add(BoxBrush({side * 192 - 32, 0, -16}, {side * 192 + 32, LENGTH, -5}, WATER).Filled(Fill::Water),
                 BrushRole::Detail);
        const Site wall = nave.At({side * 224, LENGTH / 2, 0}, side * 90);
        AddBand(wall, LENGTH / 2, SPRING, 4, GLYPH_BAND);
        // Measured from the nave's start these torches are at 96, 288, 480 and 672, each 96 away
        // from the nearest of the arches at 192, 384 and 576.
        for (const float x : {-288.0f, -96.0f, 96.0f, 288.0f})
            AddTorch(wall.At({x, 0, 88}));
    }
    for (const float y : {192.0f, 384.0f, 576.0f}) {
        AddArch(nave, {128, SPRING, y - 12, y + 12}, HEIGHT, TEAL_BRICK);
        for (const float side : {-1.0f, 1.0f}) {
            AddPillar(nave.At({side * 138, y, 0}), 14, SPRING);
            // Fills the wall from the arch's outer radius, 128 + 12 = 140, to the side wall at
            // 224.
            nave.Ornament({side * 182 - 42, y - 12, SPRING}, {side * 182 + 42, y + 12, HEIGHT}, TEAL_BRICK);
        }
        AddLamp(nave.At({0, y - 96, HEIGHT}), 72);
    }

    const Site end = nave.At({0, LENGTH, 0}, 180);
    end.Room({-96, -224, 0}, {96, -48, 192}, TEAL_BRICK, TILES);
    AddPassage(end, {64, 96, -48, 0});
    AddDoors(end.At({0, -24, 0}), 160, DOORS);
    AddDial(end.At(UP * 244));
    end.Block({-140, 0, 0}, {-92, 8, 80}, SANDSTONE);
    // The angle points into the wall: with the site turned by 180, Heading(180) is 1170 mod 360 =
    // 90, north, away from the nave.
    end.BrushEntity("func_button", BoxBrush({-132, 8, 32}, {-100, 16, 64}, BUTTON.At({-100, 0, 64})))
        .Set("angle", end.Heading(180))
        .Set("target", DOORS)
        .Set("wait", -1);
    end.Light({-116, 48, 56}, GLYPH_LIGHT, 110, 140);
    end.Trigger("trigger_message", {-64, 0, 0}, {64, 24, 96}).Set("message", "The sign on the wall opens these doors");
    AddPortal(end.At({0, -224, 0}), "trigger_changelevel").Set("map", "arena");

    AddBanner(nave.At(UP * 224));
    nave.Place("info_teleport_destination", {0, 64, 0}).Set("targetname", SANCTUM_ARRIVAL);
    nave.Entity("misc_sigil", {0, 64, 2});
    nave.Place("item_rockets", {-80, 120, 0});
    nave.Place("item_health", {80, 120, 0});
    nave.Place("monster_sentinel", {-64, 660, 0}, 180);
    nave.Place("monster_sentinel", {64, 690, 0}, 180);
    nave.Entity("misc_wisp", {0, 384, 120});
}

} // namespace

formats::Map DesignStart() {
    formats::Map map;
    map.world.Set("message", "The Observatory").Set("sounds", TRACK_EXPLORING);
    map.daylight = {
        .ambient = {15, 18, 25}, .sky = {20, 28, 44}, .sun = {42, 52, 72}, .toward_sun = {-0.55f, -0.5f, 0.75f}};
    map.light_ceiling = 132;

    const Site world(map);
    AddNight(world);
    AddCourt(world);
    // The three points must agree with each other: the hall's east wall is at x = 288, where the
    // descent starts, and the ramp's bottom lies 128 under the terrace, at the forge's floor.
    AddHall(world.At({0, 992, TERRACE}));
    AddDescent(world.At({288, 992, TERRACE}, -90));
    AddForge(world.At({640, 1504, TERRACE - 128}, -90));
    // Far to the south of the court, whose air ends at y = -512, so the teleport is the way in.
    AddSanctum(world.At({0, -1792, 0}));
    return map;
}

} // namespace sample

// What the 3D view shows, read back from software GL.
#include "effects/flares.h"
#include "formats/sprite.h"
#include "formats/wad.h"
#include "platform/batch.h"
#include "renderer/flat/draw.h"
#include "renderer/hooks.h"
#include "renderer/level/layers.h"
#include "renderer/level/sky.h"
#include "renderer/level/surface_effects.h"
#include "renderer/models/player_skin.h"
#include "resources/image.h"
#include "resources/model.h"
#include "resources/rscript.h"
#include "support/scene_fixture.h"

#include <gmock/gmock.h>

namespace formats {

// GoogleTest finds this by the namespace of its argument, so it has to stand in formats. The unary
// plus turns each byte into an int, which prints as a number and not as a character. Alpha is left
// out.
void PrintTo(Rgba color, std::ostream* out) {
    *out << +color.r << " " << +color.g << " " << +color.b;
}

} // namespace formats

namespace {

using formats::Rgba;

constexpr Rgba BLACK{0, 0, 0}, WHITE{255, 255, 255}, RED{255, 0, 0}, GREEN{0, 255, 0}, BLUE{0, 0, 255},
    YELLOW{255, 255, 0}, MAGENTA{255, 0, 255};
constexpr Vec3 AHEAD{100, 0, 64}, FAR_WALL{256, 0, 64}, FLOOR{150, 0, 0};

// Compares red, green and blue one by one, each within 6 of the wanted value, and a failure names
// the channel. Alpha is not compared. The channels become doubles first, because DoubleNear takes
// nothing else.
testing::Matcher<Rgba> Looks(Rgba wanted) {
    constexpr double TOLERANCE = 6;
    const auto channel = [&](const char* name, uint8_t Rgba::*member) {
        return testing::ResultOf(
            name, [member](Rgba color) -> double { return color.*member; },
            testing::DoubleNear(wanted.*member, TOLERANCE));
    };
    return testing::AllOf(channel("red", &Rgba::r), channel("green", &Rgba::g), channel("blue", &Rgba::b));
}

constexpr Rgba Grey(uint8_t level) {
    return {level, level, level};
}

// A fixture that opens a window and reads colors back from it. Both bases have a Run, GoogleTest's
// own being private, so the using declaration picks the one that takes console commands. Particles
// are switched off for each test so that they cannot cover a pixel that is read.
class Picture3D : public testing::Test, public SceneFixture {
protected:
    using SceneFixture::Run;

    explicit Picture3D(std::vector<std::string> args = {}) : SceneFixture(Window::Open, std::move(args)) {
        Run("gl_particles 0");
    }

    // Half as bright as its textures.
    static formats::Map DimRoom() {
        formats::Map map = Room();
        // Light counts double on a surface, so an ambient of 64 shows a white texture as grey 128.
        // That leaves room for tests to brighten it as well as darken it.
        map.daylight.ambient = Splat(64);
        return map;
    }

    // The name comes without its extension. With one color throughout, it makes no difference
    // which texel a surface samples.
    void AddImage(const std::string& name, Rgba color) const {
        AddFile(name + ".tga", formats::WriteTga(formats::RgbaImage(8, 8, color)));
    }

    // The room ends 100 units ahead in a blue wall, whose middle is a mirror of that size.
    static formats::Map MirrorRoom(float width, float height = 128) {
        formats::Map map = Room();
        // The texture's name makes the surface a mirror. It is as blue as the wall, so a mirror
        // that reflects nothing cannot be told from the wall around it.
        AddTexture(map, "window02_1", INK_BLUE);
        map.AddBox({100, -256, 0}, {256, 256, 128}, "blue");
        const Vec3 half{0, width / 2, height / 2};
        // The brush fills x 99 to 100, one unit in front of the wall, so the plane of reflection
        // is x = 99. Only the side toward the eye gets the mirror texture. A width of 512 and a
        // height of 128 cover the whole wall.
        map.Add(formats::BoxBrush(AHEAD - half - Vec3{1, 0, 0}, AHEAD + half, "blue").Paint({-1, 0, 0}, "window02_1"));
        return map;
    }

    // A placard that lies flat, and so has a shadow.
    static Bytes Table(Ink ink) {
        formats::Mdl table = Placard(ink);
        // Trading x for z in each vertex lays the upright placard down.
        for (formats::PoseVertex& vertex : table.frames[0].poses[0].vertices)
            std::swap(vertex.position.x, vertex.position.z);
        return WriteMdl(table);
    }

    // The ink is part of the file name, so placards of two inks in one test are two models. The
    // shifts are not part of it.
    ClientEntity& AddPlacard(Ink ink, Vec3 origin = AHEAD, std::vector<float> shifts = {0}) {
        return AddEntity("progs/placard" + std::to_string(ink) + ".mdl", WriteMdl(Placard(ink, std::move(shifts))),
                         origin);
    }
};

// With and without multitexture.
class Lighting : public Picture3D, public testing::WithParamInterface<const char*> {
protected:
    // Picture3D is built before the parameter interface, which is fine because GetParam is a
    // static function.
    Lighting() : Picture3D({GetParam()}) {}
};
// The empty first argument leaves the suite's name without a prefix. "-nomtex" is the run without
// multitexture.
INSTANTIATE_TEST_SUITE_P(, Lighting, testing::Values("-window", "-nomtex"));

TEST_P(Lighting, StylesAndDynamicLightsChangeTheWallAndLeaveNoTrace) {
    Show(DimRoom());
    EXPECT_THAT(ColorAt(FAR_WALL), Looks(Grey(128)));

    DynamicLight& light = CL_NewDynamicLight(0);
    // The light hangs 20 units before the wall, so 100 - 20 = 80 of its radius is left there.
    // Doubled and added to 128 this passes 255 and is cut off. At 48 units to the side 80 - 48 =
    // 32 is left, giving 128 + 64 = 192, and at 128 units nothing is.
    light = {.origin = FAR_WALL - Vec3{20, 0, 0}, .radius = 100, .die_time = cl.time + 1, .color = {1, 0, 0}};
    EXPECT_THAT(ColorAt(FAR_WALL), Looks({255, 128, 128}));
    EXPECT_THAT(ColorAt(FAR_WALL + Vec3{0, 48, 0}), Looks({192, 128, 128}));
    EXPECT_THAT(ColorAt(FAR_WALL + Vec3{0, 128, 0}), Looks(Grey(128)));
    // Two seconds pass the light's die_time, so the wall must be given its old lightmap back.
    Wait(2);
    EXPECT_THAT(ColorAt(FAR_WALL), Looks(Grey(128)));

    // The letter "a" is a style's darkest level, zero, and style 0 lights the whole room.
    light_styles[0] = "a";
    EXPECT_THAT(ColorAt(FAR_WALL), Looks(BLACK));
}

TEST_P(Lighting, FullbrightColorsShineInTheDark) {
    formats::Map map = DimRoom();
    AddTexture(map, "lamp", INK_GLOWING);
    map.AddBox({200, 32, 32}, {256, 96, 96}, "lamp");
    Show(map);
    // The placard stands to the other side of the lamp, so that neither covers the point read from
    // the other.
    AddPlacard(INK_GLOWING, {100, -40, 64});
    // With the room's light gone, what can still be seen shines by itself.
    light_styles[0] = "a";
    EXPECT_THAT(ColorAt({200, 64, 64}), Looks(MAGENTA));
    EXPECT_THAT(ColorAt({100, -40, 64}), Looks(MAGENTA));
    // Without the fullbright pass the lamp is as dark as the room.
    Run("gl_fbr 0");
    EXPECT_THAT(ColorAt({200, 64, 64}), Looks(BLACK));
}

TEST_P(Lighting, BrushEntitiesMoveTurnAndFade) {
    formats::Map map = Room();
    // The box is built around x 0, y 0, so that it turns about its own middle. Only its +y side is
    // blue.
    map.AddBrushEntity("func_wall", formats::BoxBrush({-16, -16, 48}, {16, 16, 80}, "red").Paint({0, 1, 0}, "blue"));
    Show(map);
    ClientEntity& box = AddEntity("*1", {100, 0, 0});
    EXPECT_THAT(ColorAt(AHEAD), Looks(RED));
    // A quarter turn brings the +y side round to -x, where the eye is.
    box.angles[YAW] = 90;
    EXPECT_THAT(ColorAt(AHEAD), Looks(BLUE));
    // Half of the blue over half of the white wall behind gives 128, 128, 255.
    box.alpha = 0.5f;
    EXPECT_THAT(ColorAt(AHEAD), Looks({128, 128, 255}));
}

TEST_F(Picture3D, CullingKeepsEverythingThatFacesTheView) {
    Show(Room());
    AddPlacard(INK_RED);
    // Culling drops faces by their winding, so a model or wall wound the wrong way would vanish
    // here.
    Run("gl_cull 1; r_shadows 0");
    EXPECT_THAT(ColorAt(AHEAD), Looks(RED));
    EXPECT_EQ(ColorAt({256, 100, 64}), WHITE);
}

TEST_F(Picture3D, ModelsBlendBetweenTheirPoses) {
    Show(Room());
    // The first pose stands 40 units to one side of the middle and the second 40 to the other, so
    // a blend that is half done passes AHEAD.
    const formats::Mdl mdl = Placard(INK_RED, {-40, 40});
    AddImage("progs/skin", RED);
    // The MD2 model borrows the poses of the MDL one, and both must then move alike. Its skin
    // points may all be zero because the skin has a single color.
    const formats::Md2 md2{.skin_names = {"progs/skin.tga"},
                           .skin_points = {{}, {}, {}, {}},
                           .triangles = {{0, 1, 2}, {0, 2, 3}},
                           .frames = {mdl.frames[0].poses[0], mdl.frames[1].poses[0]}};
    for (const auto& [name, file] : {std::pair{"progs/a.mdl", WriteMdl(mdl)}, {"progs/b.md2", WriteMd2(md2)}}) {
        SCOPED_TRACE(name);
        ClientEntity& entity = AddEntity(name, file, AHEAD);
        EXPECT_THAT(ColorAt({100, -40, 64}), Looks(RED));
        entity.frame = 1;
        // Setting the frame starts nothing by itself; the blend begins with this picture, which
        // still shows the old pose. It takes a tenth of a second: after 0.05 the placard is at y
        // 0, after 0.1 at y 40.
        EXPECT_THAT(ColorAt(AHEAD), Looks(WHITE));
        Wait(0.05);
        EXPECT_THAT(ColorAt(AHEAD), Looks(RED));
        Wait(0.05);
        EXPECT_THAT(ColorAt(AHEAD), Looks(WHITE));
        EXPECT_THAT(ColorAt({100, 40, 64}), Looks(RED));
        // Takes the entity out of the view before the next format is tried at the same place.
        entity.model = nullptr;
    }
}

TEST_F(Picture3D, AModelTakesTheLightBelowItAndCastsAShadow) {
    formats::Map map = Room();
    // Purely red light: a white table that takes its light from the floor must show red and almost
    // no green.
    map.daylight.ambient = {100, 0, 0};
    Show(map);
    ClientEntity& table = AddEntity("progs/table.mdl", Table(INK_WHITE), FLOOR + Vec3{0, 0, 30});

    const Rgba top = ColorAt(FLOOR + Vec3{0, 0, 30});
    EXPECT_GT(top.r, 80);
    EXPECT_LT(top.g, 10);
    // The bare floor shows 2 * 100 = 200, so a red below 130 can only be shadow. It has to fall on
    // the floor at each scale, though scaling changes the model's height.
    for (const float scale : {1.0f, 0.5f, 2.0f}) {
        table.scale = scale;
        EXPECT_THAT(ColorAt(FLOOR), testing::Field(&Rgba::r, testing::Lt(130))) << "at a scale of " << scale;
    }
    Run("r_shadows 0");
    EXPECT_THAT(ColorAt(FLOOR), Looks({200, 0, 0}));
}

TEST_F(Picture3D, TheLastOfAllPlayersWearsTheirOwnColors) {
    Show(Room());
    cl.max_clients = cl.entity_count = MAX_CLIENTS;
    ClientEntity& player = AddPlacard(INK_SHIRT);
    // The colormap counts players from 1, while R_TranslateSkin and the scores count from 0, so
    // the last player is MAX_CLIENTS here and MAX_CLIENTS - 1 below.
    player.colormap = MAX_CLIENTS;
    player.skin = 7;
    // The upper four bits choose the shirt's row of the palette, and the mask leaves the trousers'
    // bits at zero.
    cl.scores.back().colors = INK_BLUE & 0xF0;
    // The translated skin is made from the colors as they stand now, so this follows their
    // assignment.
    R_TranslateSkin(MAX_CLIENTS - 1);
    EXPECT_THAT(ColorAt(AHEAD), Looks(BLUE));
    Run("gl_nocolors 1");
    EXPECT_THAT(ColorAt(AHEAD), Looks(YELLOW));
}

TEST_F(Picture3D, TheWeaponShowsThroughAWallWhileItsBearerLives) {
    Show(Room());
    // The eye is 30 units from the wall and the weapon 40 units from the eye, which puts it 10
    // units behind the wall. Plain depth testing would hide it.
    view_def.origin = {226, 0, 64};
    AddFile("progs/v_gun.mdl", WriteMdl(Placard(INK_GREEN)));
    cl.view_model.model = Mod_LoadByName("progs/v_gun.mdl");
    cl.view_model.origin = {266, 0, 64};
    cl.stats[STAT_HEALTH] = 1;
    EXPECT_THAT(ColorAt(FAR_WALL), Looks(GREEN));
    cl.stats[STAT_HEALTH] = 0;
    EXPECT_THAT(ColorAt(FAR_WALL), Looks(WHITE));
}

TEST_F(Picture3D, SpritesFaceTheViewOrTheirOwnWay) {
    Show(Room());
    formats::Sprite sprite{{{{{formats::IndexedImage(32, 32, INK_RED)}}}}};
    // A yaw of 90 would show a flat sprite edge on, but this kind ignores its angles and stays
    // visible 10 units off its middle, within its half width of 16.
    AddEntity("progs/facing.spr", WriteSprite(sprite), {100, 40, 64}).angles[YAW] = 90;
    // Type 3 keeps to its own angles, so at yaw 90 it is a line, and the wall shows 10 units
    // beside it.
    sprite.type = 3;
    ClientEntity& oriented = AddEntity("progs/oriented.spr", WriteSprite(sprite), AHEAD);
    oriented.angles[YAW] = 90;
    EXPECT_THAT(ColorAt({100, 50, 64}), Looks(RED));
    EXPECT_THAT(ColorAt({100, -10, 64}), Looks(WHITE));
    oriented.angles[YAW] = 0;
    EXPECT_THAT(ColorAt({100, -10, 64}), Looks(RED));
}

TEST_F(Picture3D, WaterShowsWhatIsInItWhenTranslucentAndSwirls) {
    formats::Map map = Room();
    formats::IndexedImage stripes(64, 64, INK_BLUE);
    // Two shades of blue are needed, since a texture of one color would look the same however it
    // swirled.
    std::fill_n(stripes.pixels.begin(), stripes.pixels.size() / 2, INK_BLUE - 1);
    map.textures.push_back(formats::WriteMipTexture("*water", stripes));
    map.AddLiquid({64, -256, 0}, {256, 256, 40});
    Show(map);
    AddPlacard(INK_RED, {150, 0, 18});
    // The point lies on the placard and 16 units under the water's surface at 40.
    const Vec3 sunken{150, 0, 24};
    EXPECT_LT(ColorAt(sunken).r, 5);

    const formats::RgbaImage before = Photograph();
    // This flattens the waves. The pictures a second apart must differ all the same, because the
    // texture keeps swirling on the flat surface.
    Run("r_wave 0");
    const formats::RgbaImage flat = Photograph();
    Wait(1);
    EXPECT_TRUE(flat.pixels != before.pixels);
    EXPECT_TRUE(flat.pixels != Photograph().pixels);

    Run("r_wateralpha 0.5");
    // Half the placard's red and half the water's blue.
    EXPECT_THAT(ColorAt(sunken), Looks({128, 0, 123}));
}

TEST_F(Picture3D, LayersMultiplyTheSurfacesThatAskForThem) {
    // Detail and caustics multiply a surface by twice the image, so 64 halves a channel and 128
    // leaves it alone. The environment map multiplies by the image itself. Each image is dark in a
    // different channel, so the color read tells which layer was drawn.
    AddImage("textures/detail", {64, 128, 128});
    AddImage("textures/shiny", {128, 64, 128});
    AddFile("scripts/textures.txt", "polished\n{\nset envmap 1\n}\n");
    RScript_LoadFile();
    R_LoadLayerTextures();
    shiny_texture = GL_TextureFromImageFile("textures/shiny", {});
    formats::Map map = Room();
    AddTexture(map, "polished", INK_WHITE);
    map.AddBox({200, 64, 48}, {256, 128, 112}, "polished");
    map.AddLiquid({64, -64, 0}, {256, 64, 16});
    Show(map);
    // Invisible water lets the floor under it be read.
    Run("r_wateralpha 0");

    // The submerged floor has caustics, 2 * 64 = 128 in green. The dry wall and the polished box
    // have no layer yet.
    EXPECT_THAT(ColorAt(FLOOR), Looks({255, 128, 255}));
    EXPECT_THAT(ColorAt(FAR_WALL), Looks(WHITE));
    EXPECT_THAT(ColorAt({200, 96, 80}), Looks(WHITE));
    Run("gl_caustics 0; gl_detail 1; gl_envmap 1");
    EXPECT_THAT(ColorAt(FLOOR), Looks({128, 255, 255}));
    EXPECT_THAT(ColorAt({200, 96, 80}), Looks({128, 64, 128}));
}

TEST_F(Picture3D, StillCausticsLookTheSameInOnePassAndInTwo) {
    AddImage("textures/geodetail", {64, 128, 192});
    R_LoadLayerTextures();
    Show(DimRoom());
    // Twice the image times grey 128 is about the image itself, so the wall shows the image's own
    // values.
    EXPECT_THAT(ColorAt(FAR_WALL), Looks({64, 128, 192}));
    // Fog that starts at 2000 cannot tint a wall 256 units away. Switching it on may change how
    // the layers are drawn but not what they look like.
    Run("gl_fogenable 1; gl_fogstart 2000; gl_fogend 3000");
    EXPECT_THAT(ColorAt(FAR_WALL), Looks({64, 128, 192}));
    Run("gl_fogenable 0; gl_geocaustics 0");
    EXPECT_THAT(ColorAt(FAR_WALL), Looks(Grey(128)));
}

TEST_F(Picture3D, AScriptsStagesAreDrawnOverEachOther) {
    AddImage("textures/veil", {0, 0, 255, 128});
    // The stage names another entry of the script, which here comes after the entry that uses it.
    AddFile("scripts/textures.txt", "red\n{\nstage veil\n}\nveil\n{\nmap textures/veil\n}\n");
    RScript_LoadFile();
    formats::Map map = Room();
    map.AddBox({200, -32, 32}, {256, 32, 96}, "red");
    Show(map);
    // The veil's alpha of 128 covers half of the red.
    EXPECT_THAT(ColorAt(FAR_WALL), Looks({127, 0, 128}));
}

TEST_F(Picture3D, GrassGrowsOnTheCornersOfItsSurfaces) {
    AddFile("textures/grass.mdl", WriteMdl(Placard(INK_GREEN)));
    R_LoadAutoGrass();
    formats::Map map = Room();
    AddTexture(map, "grx_lawn", INK_WHITE);
    // Only the top of the box carries the grass texture, with one corner at 100, 0, 32.
    map.Add(formats::BoxBrush({100, 0, 0}, {200, 100, 32}).Paint({0, 0, 1}, "grx_lawn"));
    Show(map);
    Run("r_grassdensity -1");
    // This point is 5 units beside the box and 8 above its top, so only grass on that corner can
    // reach it.
    EXPECT_THAT(ColorAt({101, -5, 40}), Looks(GREEN));
    // A density of -1 lets the corner grow grass, and 1.1 leaves it bare.
    Run("r_grassdensity 1.1");
    EXPECT_THAT(ColorAt({101, -5, 40}), Looks(WHITE));
}

TEST_F(Picture3D, TheSkyIsTwoLayersOrABox) {
    // The right half of the image is the back layer, plain blue. The left half is the front layer,
    // red in its first 64 columns and color 0, which is see-through, in the rest.
    formats::IndexedImage layers(256, 128, INK_BLUE);
    for (int y = 0; y < 128; y++)
        for (int x = 0; x < 128; x++)
            layers.At(x, y) = x < 64 ? INK_RED : 0;
    formats::Map map = Room();
    map.textures.push_back(formats::WriteMipTexture("sky", layers));
    map.AddSky({-256, -256, 120}, {256, 256, 128});
    Show(map);
    view_def.angles[PITCH] = -90;
    const Vec3 zenith{0, 0, 120};

    // The front layer moves by a tenth of a texel a second for each unit of speed, and the clock stands at 100.
    Run("sv_skyspeedscale 3.2");
    // At 0.32 texels a second the front layer has moved 32 texels at time 100, the middle of the
    // red columns. At time 300 it has moved 96, the middle of the see-through ones, and the blue
    // behind appears.
    EXPECT_THAT(ColorAt(zenith), Looks(RED));
    Wait(200);
    EXPECT_THAT(ColorAt(zenith), Looks(BLUE));

    // The view looks straight up, so the box's upper side is the one image it needs.
    AddImage("gfx/env/dawnup", GREEN);
    R_SelectSkyBox("dawn");
    EXPECT_THAT(ColorAt(zenith), Looks(GREEN));
}

TEST_F(Picture3D, FogThickensWithDistance) {
    Show(Room());
    // Fog grows evenly from 0 to 512 units. At 256 it takes half of the green and blue, and from
    // 128 units away a quarter, which leaves 191.
    Run("gl_fogenable 1; gl_fogstart 0; gl_fogend 512; gl_fogred 1; gl_foggreen 0; gl_fogblue 0");
    EXPECT_THAT(ColorAt(FAR_WALL), Looks({255, 128, 128}));
    view_def.origin.x = 128;
    EXPECT_THAT(ColorAt(FAR_WALL), Looks({255, 191, 191}));
}

TEST_F(Picture3D, AMirrorShowsThePlayerAndWhatIsBehindThem) {
    formats::Map map = MirrorRoom(512);
    map.AddBox({-120, 100, 32}, {-100, 200, 96}, "red");
    Show(map);
    AddFile("progs/me.mdl", WriteMdl(Placard(INK_GREEN)));
    CL_ViewEntity().model = Mod_LoadByName("progs/me.mdl");
    CL_ViewEntity().origin = EYE;
    // The box's near side at x -100 appears at 2 * 99 + 100 = 298 behind the mirror, so this point
    // lies just inside its image.
    const Vec3 reflected_box{300, 150, 64};

    EXPECT_THAT(ColorAt(AHEAD), Looks(BLUE));
    Run("r_mirroralpha 0.3");
    // The mirror's own blue keeps a fifth, 51, and the reflection gets the other four fifths, 204.
    // The player's model shows although the view is from inside it.
    EXPECT_THAT(ColorAt(AHEAD), Looks({0, 204, 51}));
    EXPECT_THAT(ColorAt(reflected_box), Looks({204, 0, 51}));
    // Drawing the reflection moves the view to the other side of the mirror, and it must be put
    // back afterwards.
    EXPECT_EQ(view_def.origin, EYE);
}

// Only the part of the level that a mirror can show is drawn for it. Nothing is left out for one that fills the wall.
TEST_F(Picture3D, ASmallMirrorShowsAllThatALargeOneDoesInItsPlace) {
    constexpr float MIRROR_WIDTH = 64, MIRROR_HEIGHT = 48;
    const std::pair<Vec3, Vec3> views[] = {
        {EYE, {}}, {{0, 60, 110}, {20, -10, 30}}, {{40, -50, 100}, {0, 70, 0}}, {{90, 20, 64}, {0, -50, 0}}};
    AddFile("progs/table.mdl", Table(INK_GREEN));
    AddFile("progs/red.spr", WriteSprite(formats::Sprite{{{{{formats::IndexedImage(8, 8, INK_RED)}}}}}));
    const auto photograph_views = [&](formats::Map map) {
        // Thirteen posts behind the eye, each a little farther back and taller than the last, so
        // that the edges of what the mirror shows cut through many of them.
        for (float y = -240; y < 256; y += 40)
            map.AddBox({-200 - y / 8, y, 0}, {-190 - y / 8, y + 16, 96 + y / 8}, "red").As(formats::BrushRole::Detail);
        Show(map);
        // Sixty entities spread over the room, every fifth a sprite and every seventh at double
        // size. All come from i, so the three runs place them alike and their pictures can be
        // compared pixel by pixel.
        for (int i = 0; i < 60; i++) {
            const Vec3 origin{static_cast<float>(i % 6 * 41 - 170), static_cast<float>(i / 6 * 47 - 220),
                              static_cast<float>(i * 17 % 100 + 10)};
            ClientEntity& entity = AddEntity(i % 5 ? "progs/table.mdl" : "progs/red.spr", origin);
            entity.scale = i % 7 ? 1 : 2;
            entity.angles[YAW] = static_cast<float>(i * 25);
        }

        std::vector<formats::RgbaImage> pictures;
        for (const auto& view : views) {
            std::tie(view_def.origin, view_def.angles) = view;
            pictures.push_back(Photograph());
        }
        return pictures;
    };

    // Taken before the mirror is switched to full reflection, so its surface is still plain blue.
    const auto dull = photograph_views(MirrorRoom(MIRROR_WIDTH, MIRROR_HEIGHT));
    Run("r_mirroralpha 0");
    const auto small = photograph_views(MirrorRoom(MIRROR_WIDTH, MIRROR_HEIGHT));
    const auto large = photograph_views(MirrorRoom(512));
    for (size_t view = 0; view < std::size(views); view++) {
        int reflected = 0, lost = 0;
        for (size_t i = 0; i < small[view].pixels.size(); i++) {
            const Rgba color = small[view].pixels[i];
            // A pixel that differs from the dull picture shows a reflection, and the wall-wide
            // mirror must show the very same color there.
            if (color != dull[view].pixels[i]) {
                reflected++;
                lost += color != large[view].pixels[i];
            }
        }
        // Without a good number of reflected pixels the next check would pass for nothing.
        EXPECT_GT(reflected, 5000) << "in view " << view;
        EXPECT_EQ(lost, 0) << "in view " << view;
    }
}

TEST_F(Picture3D, WhatShowsThroughWallsIsReflectedOnlyInTheMirror) {
    Show(MirrorRoom(64));
    Run("r_mirroralpha 0");
    // The image of this point is at x 2 * 99 + 2 = 200, y 80. The line to it from the eye crosses
    // the wall at y 40, and the mirror ends at y 32.
    const Vec3 behind{-2, 80, 64}, beside_mirror{100, 40, 64}; // where its reflection would show in a wider one
    const formats::Sprite sprite{{{{{formats::IndexedImage(32, 32, INK_RED)}}}}};
    // Both the sprite and the flare show through walls, so depth alone would not keep their
    // reflections off the wall beside the mirror.
    AddEntity("progs/on_top.spr", WriteSprite(sprite), behind).effects3 = LOOK_ON_TOP;
    Flare_AddWhite(behind, 64, FlareType::Persistent, 255);
    EXPECT_THAT(ColorAt(beside_mirror), Looks(BLUE));
}

TEST_F(Picture3D, TheViewIsTintedAndThenBrightened) {
    Show(DimRoom());
    renderer_hooks.tint_view = [](int) { return Color{1, 0, 0, 0.5f}; };
    // Half red over grey 128 gives 192, 64, 64.
    EXPECT_THAT(ColorAt(FAR_WALL), Looks({192, 64, 64}));
    Run("brightness 0.5");
    // The 64 rises to 144 and the 192 is cut off at 255. Brightening before the tint would have
    // made the wall white and the result 255, 128, 128.
    EXPECT_THAT(ColorAt(FAR_WALL), Looks({255, 144, 144}));
}

TEST_F(Picture3D, WiresReplaceTheSurfacesOrShowThroughThem) {
    formats::Map map = DimRoom();
    map.AddBox({100, -64, 0}, {110, 64, 100}).As(formats::BrushRole::Detail);
    // This box is hidden behind the larger one, so its wires appear only when wires show through
    // surfaces.
    map.AddBox({200, -16, 48}, {210, 16, 80}).As(formats::BrushRole::Detail);
    Show(map);
    const auto white_pixels = [&](std::string_view settings) {
        // All three settings are reset first, so that no call inherits the mode of the one before.
        Run("gl_showpolys 0; gl_wireframe 0; gl_wireonly 0; " + std::string(settings));
        const formats::RgbaImage picture = Photograph();
        // In the dim room white surfaces look grey, so each white pixel belongs to a wire.
        return std::count(picture.pixels.begin(), picture.pixels.end(), WHITE);
    };
    EXPECT_EQ(white_pixels(""), 0);
    EXPECT_GT(white_pixels("gl_showpolys 1"), 0);
    EXPECT_GT(white_pixels("gl_wireframe 1"), white_pixels("gl_showpolys 1"));
    EXPECT_EQ(white_pixels("gl_wireonly 1"), white_pixels("gl_wireframe 1"));
    Run("gl_wireonly 1");
    // With the surfaces gone, the front of the nearer box no longer shows its grey.
    EXPECT_THAT(ColorAt({100, 30, 70}), Not(Looks(Grey(128))));
}

} // namespace

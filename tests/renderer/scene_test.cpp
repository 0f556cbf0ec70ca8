// The renderer's bookkeeping, which needs a level but no picture.
#include "core/command.h"
#include "core/error.h"
#include "effects/flares.h"
#include "effects/particles.h"
#include "formats/sprite.h"
#include "formats/wav.h"
#include "platform/batch.h"
#include "renderer/cvars.h"
#include "renderer/efrags.h"
#include "renderer/level/sky.h"
#include "renderer/level/surfaces.h"
#include "renderer/lights.h"
#include "renderer/models/alias_light.h"
#include "renderer/models/alias_motion.h"
#include "renderer/models/sprites.h"
#include "renderer/renderer.h"
#include "renderer/scene.h"
#include "resources/alias.h"
#include "resources/model.h"
#include "resources/rscript.h"
#include "resources/sprite.h"
#include "server/server.h"
#include "sound/mixer.h"
#include "sound/sound.h"
#include "support/scene_fixture.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A fixture without a window, with simulated sound. Run is named for the same reason as in other
// fixtures: testing::Test has a private one. The placard has three poses, numbered 0 to 2.
class Scene : public testing::Test, public SceneFixture {
protected:
    using SceneFixture::Run;

    Scene() : SceneFixture(Window::None, {"-simsound"}) {
        AddFile("progs/placard.mdl", WriteMdl(Placard(INK_RED, {0, 10, 20})));
    }

    ClientEntity& AddPlacard(Vec3 origin) { return AddEntity("progs/placard.mdl", origin); }

    // Time stands still, so that none of them dies.
    int ParticlesAfter(int frames) {
        // Draws that many frames, walks the list of live particles and then empties the pool, so
        // that the next count starts from none.
        for (int frame = 0; frame < frames; frame++)
            Draw();
        int count = 0;
        for (const Particle* particle = particle_active_list; particle; particle = particle->next)
            count++;
        R_ParticlePoolReset();
        return count;
    }
};

TEST_F(Scene, EntitiesAreSortedFarToNearAndSettled) {
    Show(Room());
    // Two of the placards are both 100 units from the eye, and such a tie must keep the order in
    // which they were added. The one at the eye itself and the one without a model must be left
    // out.
    ClientEntity &near = AddPlacard({50, 0, 64}), &first = AddPlacard({0, 100, 64}), &second = AddPlacard({100, 0, 64}),
                 &far = AddPlacard({200, 0, 64});
    AddPlacard(EYE);
    AddPlacard({60, 0, 64}).model = nullptr;
    // An alpha above 1 and a scale that is not a number must both be settled to 1.
    near.alpha = 7;
    near.scale = std::nanf("");
    Draw();
    // Draw has already listed this entity, so this lists it twice, and it must come out once. The
    // frame number moves on because Draw has prepared the current frame.
    visible_entities.Add(near);
    render_frame_number++;
    EXPECT_THAT(R_PrepareVisibleEntities(), ElementsAre(&far, &first, &second, &near));
    EXPECT_EQ(near.alpha, 1);
    EXPECT_EQ(near.scale, 1);
}

TEST_F(Scene, AStaticEntityIsListedOnceWhileOneOfItsLeavesIsSeen) {
    formats::Map map = Room();
    // The box splits the space around the torch, so the torch lies in several leaves at once and
    // could be listed once for each.
    map.AddBox({100, 0, 0}, {110, 10, 20});
    Show(map);
    ClientEntity& torch = static_entities[0] = {.model = Mod_LoadByName("progs/placard.mdl"), .origin = {105, 5, 20}};
    const auto times_listed = [&] {
        Draw();
        return std::count(visible_entities.All().begin(), visible_entities.All().end(), &torch);
    };

    // Each round would use up several of the fragments if they were not returned.
    for (int round = 0; round < MAX_EFRAGS; round++) {
        // In the first round the torch is not linked yet, so unlinking must also cope with an
        // entity that has no fragments.
        R_UnlinkEfrags(torch);
        R_LinkEfrags(torch);
    }
    EXPECT_THAT(TakeOutput(), Not(HasSubstr("Too many")));
    EXPECT_EQ(times_listed(), 1);
    R_UnlinkEfrags(torch);
    EXPECT_EQ(times_listed(), 0);

    // Linking again without unlinking uses fragments in each round, so the pool runs out and the
    // warning appears.
    for (int round = 0; round < MAX_EFRAGS; round++)
        R_LinkEfrags(torch);
    EXPECT_THAT(TakeOutput(), HasSubstr("Too many efrags!\n"));
}

TEST_F(Scene, AGlideTakesATenthOfASecondAndTurnsTheShortWay) {
    Show(Room());
    ClientEntity entity;
    // The first call has nothing to glide from and just settles the entity at this place. The next
    // one, with a new goal, starts the glide.
    R_EntityTransformLerped(entity, {{0, 0, 0}, {0, 350, 0}});
    const Placement goal{{10, 0, 0}, {0, 10, 0}};
    EXPECT_EQ(R_EntityTransformLerped(entity, goal).origin.x, 0);
    Wait(0.05);
    EXPECT_NEAR(R_EntityTransformLerped(entity, goal).origin.x, 5, 0.01);
    // From 350 to 10 the short way is 20 degrees through 360, so halfway is 360 and not 180.
    EXPECT_NEAR(R_EntityTransformLerped(entity, goal).angles[YAW], 360, 0.01);
    // A paused game shows the entity at its goal without waiting for the glide.
    cl.paused = true;
    EXPECT_EQ(R_EntityTransformLerped(entity, goal).origin.x, 10);
}

TEST_F(Scene, PosesAreAlwaysTheModelsOwn) {
    Show(Room());
    ClientEntity& entity = AddPlacard({100, 0, 64});
    const auto poses = [&] {
        const PoseBlend blend = R_BlendPoses(entity, Mod_Extradata(*entity.model));
        return std::pair(blend.from, blend.to);
    };
    // With no earlier pose to blend from, both ends are the current one.
    entity.frame = 2;
    EXPECT_EQ(poses(), std::pair(2, 2));
    Run("developer 1");
    // A frame the model lacks falls back to pose 0, and the complaint appears with developer on.
    entity.frame = -1;
    EXPECT_EQ(poses(), std::pair(2, 0));
    EXPECT_EQ(TakeOutput(), "GL_DrawAliasBlendedFrame: no such frame -1\n");

    AddFile("progs/still.mdl", WriteMdl(Placard(INK_RED)));
    // The last blend began at pose 2, which this model of a single pose lacks, so the old pose
    // must not be carried over.
    entity.model = Mod_LoadByName("progs/still.mdl");
    EXPECT_EQ(poses(), std::pair(0, 0));
}

TEST_F(Scene, SpriteFramesFollowTheClockAndAnyFrameNumber) {
    Show(Room());
    const auto wide = [](int width) { return formats::SpritePicture{formats::IndexedImage(width, 2)}; };
    // Frame 0 is a group of three pictures, 2, 4 and 6 wide, that change every 0.1 seconds. Frame
    // 1 is a single picture 8 wide, so the width tells which one was chosen.
    ClientEntity& entity = AddEntity(
        "progs/a.spr", formats::WriteSprite({{{{wide(2), wide(4), wide(6)}, 0.1f}, {{wide(8)}}}}), {100, 0, 64});
    // The group repeats after 0.3 seconds, so 0.35 is back at the first picture. A phase of 0.1 is
    // added to the clock and turns 0.05 into 0.15, the second picture. Frames 3 and -1 both come
    // round to frame 1.
    const struct {
        int frame;
        double time;
        float phase, width;
    } cases[] = {{0, 0.05, 0, 2}, {0, 0.25, 0, 6}, {0, 0.35, 0, 2}, {0, 0.05, 0.1f, 4}, {3, 0, 0, 8}, {-1, 0, 0, 8}};
    for (const auto& each : cases) {
        entity.frame = each.frame;
        entity.anim_phase = each.phase;
        cl.time = each.time;
        const SpriteFrame& frame = R_CurrentSpriteFrame(entity);
        EXPECT_EQ(frame.right - frame.left, each.width) << each.frame << " at " << each.time;
    }
}

TEST_F(Scene, TexturesAnimateAndHaveAnAlternate) {
    formats::Map map = Room();
    for (const char* name : {"+0sign", "+1sign", "+asign"})
        AddTexture(map, name, INK_RED);
    Show(map);
    // The room's own textures take the first four places, so "+0sign" is number 4.
    const BrushTexture& sign = *cl.world_model->brush.textures[4];
    const auto shown = [&](double time, int frame) {
        cl.time = time;
        return R_TextureAnimation(sign, frame).name.view();
    };
    // Each picture lasts 0.2 seconds, so the two of them repeat after 0.4. An entity frame other
    // than 0 selects the alternate set.
    EXPECT_EQ(shown(0.15, 0), "+0sign");
    EXPECT_EQ(shown(0.25, 0), "+1sign");
    EXPECT_EQ(shown(0.45, 0), "+0sign");
    EXPECT_EQ(shown(0.25, 1), "+asign");
}

TEST_F(Scene, LightIsSampledFromTheFloorUpToItsVeryEdge) {
    Show(Room());
    EXPECT_EQ(R_SampleLightAt(EYE), Splat(255));

    formats::Map map = Room();
    // The light is red alone and has its own style, so green shows nothing but the ambient
    // setting.
    map.lights.push_back({.origin = {240, 240, 40}, .color = {1, 0, 0}, .style = 1});
    Show(map);
    // Each letter lasts a tenth of a second: "a" at 0.05 is dark, and "z" at 0.15 is 25 steps
    // above it, which gives 25 * 25 = 625.
    light_styles[1] = "az";
    const auto red_at = [](Vec3 point, double time) {
        cl.time = time;
        // The style values are worked out from the clock, so this has to follow the change of time
        // and come before the sample.
        R_UpdateLightStyles();
        return R_SampleLightAt(point).x;
    };
    EXPECT_EQ(red_at({240, 240, 64}, 0.05), r_ambient.value);
    EXPECT_GT(red_at({240, 240, 64}, 0.15), red_at({100, 240, 64}, 0.15) + 50);
    EXPECT_EQ(lightstyle_values[1], 625);
    // A hundredth of a unit from the corner, the sample must still come from this floor's own
    // light and so stay near its neighbor's.
    EXPECT_NEAR(red_at({255.99f, 255.99f, 64}, 0.15), red_at({254, 254, 64}, 0.15), 20);
    EXPECT_EQ(R_SampleLightAt({240, 240, 64}).y, r_ambient.value);
}

TEST_F(Scene, AnEntityStartsInTheLightWhereItStandsAndThenFollowsIt) {
    formats::Map map = Room();
    map.daylight.ambient = Splat(100);
    Show(map);
    Run("r_ambient 0");
    R_UpdateLightStyles();
    ClientEntity& entity = AddPlacard({100, 0, 64});
    // The first update takes the floor's light of 100, which is 0.5 here, at once and does not
    // fade up from darkness.
    EXPECT_NEAR(R_UpdateEntityLight(entity).x, 0.5, 0.01);
    Run("r_ambient 100");
    // The added ambient doubles the goal to 1, and one update goes half of the way, to 0.75.
    EXPECT_NEAR(R_UpdateEntityLight(entity).x, 0.75, 0.01);
}

TEST_F(Scene, FogMovesTowardASavedZoneAndStopsThere) {
    Show(Room());
    // Saving a zone is refused unless a map is running.
    sv_state.active = true;
    EXPECT_THAT(Run("savezone cave"), HasSubstr("Couldn't save zonefile settings."));
    // Saving fails until the zones directory exists, and adding any file to it creates it.
    AddFile("zones/other.cfg", "");
    EXPECT_THAT(Run("zone_fogred 0.2; zone_end 500; zone_speed 2; savezone cave"), HasSubstr("Saved zonefile"));
    // Other values are set first, so the ones seen below can only have come from the file.
    Run("zone_fogred 1; zone_speed 0; loadzone cave");

    Draw();
    // At speed 2 a frame moves red by 0.02, from 0.6 to 0.58, and the end by 2 units, from 800 to
    // 798.
    EXPECT_NEAR(gl_fogred.value, 0.58, 1e-4);
    EXPECT_EQ(gl_fogend.value, 798);
    // The end needs 150 steps in all and red only 20, so red must wait at its goal, and one frame
    // too many must not overshoot. Arriving switches the zone off.
    for (int frame = 0; frame < 150; frame++)
        Draw();
    EXPECT_FLOAT_EQ(gl_fogred.value, 0.2f);
    EXPECT_EQ(gl_fogend.value, 500);
    EXPECT_FALSE(zone_enable.IsOn());

    Run("gl_fogred 1; loadzone cave");
    Draw();
    EXPECT_NEAR(gl_fogred.value, 0.98, 1e-4) << "the same zone again moves the fog again";
}

TEST_F(Scene, LevelSettingsMayEndTheLevel) {
    Show(Room());
    // Stands in for a settings file that leaves the level: the connection number changes while
    // R_BeginMap is running the file, and R_BeginMap has to notice that and return false.
    Cmd_AddCommand("leave", [] { cl_persist.connection_number++; });
    AddFile("maps/cfgs/.cfg", "leave\n");
    EXPECT_FALSE(R_BeginMap());
    // No world is left after that, and drawing must raise an error instead of using it.
    EXPECT_EQ(ErrorText<HostError>(R_RenderView), "R_RenderView: NULL worldmodel");
}

TEST_F(Scene, LiquidsAndSkiesSpawnWhatTheirNamesAndTheCvarsAsk) {
    // A texture spawns either by its own name or because a cvar asks for its kind. A cvar for one
    // kind must not affect another, as r_autotele with lava, and a similar name such as "*luxury"
    // must not pass for "*lurain".
    const struct {
        const char *texture, *settings;
        bool spawns;
    } cases[] = {
        {"*water", "", false},
        {"*water", "r_autofogwater 1", true},
        {"*waterfx", "", true},
        {"*lava", "r_autotele 1", false},
        {"*lava", "r_autolava 2", true},
        {"*teleport", "r_autotele 1", true},
        {"*teleport", "r_autolava 2", false},
        {"*lurain", "", true},
        {"*luxury", "", false},
        {"sky", "", false},
        {"sky", "r_autosnow 1", true},
        {"skyrain", "", true},
        {"skyrain", "r_dosky 0", false},
    };
    for (const auto& each : cases) {
        formats::Map map = Room();
        // A leading asterisk marks a liquid. All of them are filled as water, so the kind is told
        // by the name alone.
        if (each.texture[0] == '*')
            map.Add(formats::BoxBrush({64, -256, 0}, {256, 256, 32}, each.texture).Filled(formats::Fill::Water));
        else
            map.AddSky({-256, -256, 120}, {256, 256, 128}, each.texture);
        Show(map);
        // Cvars outlast a change of level, so each case first undoes the settings of the one
        // before.
        Run("r_autofogwater 0; r_autolava 0; r_autotele 0; r_autobubbleglobal 0; r_autosnow 0; r_dosky 1");
        Run(each.settings);
        // Spawning is left to chance in each frame, so 200 frames give it ample time to happen.
        EXPECT_EQ(ParticlesAfter(200) > 0, each.spawns) << each.texture << " with " << each.settings;
    }
}

TEST_F(Scene, AScriptSetsItsSurfacesOnFireAtItsRate) {
    // No window is open to find out about multitexture, so the flag is set by hand.
    gl_mtex_available = true;
    AddFile("scripts/textures.txt", "red\n{\nsmokefire 40 1\n}\nblue\n{\nsmokefire 40 10\n}\n");
    RScript_LoadFile();
    const auto flames_on = [&](const char* texture) {
        formats::Map map = Room();
        // Only the top is painted, which leaves one burning surface with four corners.
        map.Add(formats::BoxBrush({100, -16, 0}, {132, 16, 32}).Paint({0, 0, 1}, texture));
        Show(map);
        return ParticlesAfter(1600);
    };

    // Four corners, each with one chance in 16 times the rate.
    EXPECT_EQ(flames_on("green"), 0);
    // At rate 1 that makes 1600 * 4 / 16 = 400 flames, and at rate 10 a tenth of them. The margins
    // are several times the spread that chance gives.
    EXPECT_NEAR(flames_on("red"), 400, 120);
    EXPECT_NEAR(flames_on("blue"), 40, 35);
}

TEST_F(Scene, LightningFlashesAndThundersFromTheSky) {
    // The mixer needs its memory before a sound can be registered or played.
    S_Setup(48 << 20);
    AddFile("sound/ambience/thunder1.wav", formats::WriteWav({.samples = std::vector<int16_t>(1000, 9000)}));
    formats::Map map = Room();
    map.AddSky({-256, -256, 120}, {256, 256, 128});
    Show(map);
    const auto thunders = [] {
        return std::any_of(sound_channels.begin(), sound_channels.end(), [](const SoundChannel& channel) {
            return channel.sfx == S_RegisterSound("ambience/thunder1.wav");
        });
    };
    EXPECT_EQ(ParticlesAfter(10), 0);
    EXPECT_FALSE(thunders());

    // A value this large makes lightning certain enough to look for after a single frame.
    Run("r_autozing 1000000");
    EXPECT_GT(ParticlesAfter(1), 0);
    EXPECT_TRUE(thunders());
    EXPECT_THAT(Flare_Table(), Contains(testing::Field(&Flare::size, 600)));
}

TEST_F(Scene, TheFocusLightAndTheLaserSpotFollowTheAim) {
    Show(Room());
    cl.view_angles[YAW] = 90;
    mod_focus.value = mod_lsig.value = 1;
    Draw();
    // Yaw 90 aims along +y. The focus light stops at the wall at y 256, while the laser's flare is
    // placed 4096 units out, past the wall.
    EXPECT_LT(Length(dynamic_lights[0].origin - Vec3{0, 256, 64}), 0.1);
    EXPECT_NEAR(dynamic_lights[0].radius, 125, 0.1);
    EXPECT_LT(Length(Flare_Table().back().origin - Vec3{0, 4096, 64}), 0.1);
}

TEST_F(Scene, TheZoneAndSkyCommandsAnswer) {
    Cmd_AddCommand("loadsky", R_LoadSkyCommand);
    const std::pair<const char*, const char*> cases[] = {
        {"loadzone", "loadzone <zone> : load a zone definition file\n"},
        {"loadzone none", "couldn load zonefile zones/none.cfg\n"},
        {"savezone a b", "savezone <zone> : save a zone definition file\n"},
        {"savezone cave", "No map loaded.\n"},
        {"auto2zone", "// Zone Def \nzone_fogred\t\t0.600000\nzone_foggreen\t\t0.500000\nzone_fogblue\t\t0.400000\n"
                      "zone_speed\t\t0.000000\nzone_enable\t\t0.000000\nzone_start\t\t50.000000\n"
                      "zone_end\t\t\t800.000000\n"},
        {"loadsky", "Error: No skybox has been set\n"},
        {"loadsky a b", "Usage: loadsky skyname\n"},
    };
    // These run before any sky is chosen, because "loadsky" alone answers differently once there
    // is one.
    for (const auto& [command, answer] : cases)
        EXPECT_EQ(Run(command), answer);
    // There are no images for this sky, so the answer names another one's file, yet "dawn" stays
    // the current sky.
    EXPECT_THAT(Run("loadsky dawn"), HasSubstr("gfx/env/krellskyup"));
    EXPECT_EQ(Run("loadsky"), "Current sky: dawn\n");
}

TEST_F(Scene, DrawCallsDoNotGrowWithTheSurfaces) {
    formats::Map map = Room();
    for (int box = 0; box < 100; box++) {
        // Five rows of twenty boxes, 16 units apart and 8 wide, so that none touches another.
        const Vec3 corner{200, static_cast<float>(box % 20 * 16 - 160), static_cast<float>(box / 20 * 16 + 16)};
        map.AddBox(corner, corner + Splat(8), box % 2 ? "red" : "blue").As(formats::BrushRole::Ornament);
    }
    Show(map);
    const int64_t before = Batch_DrawCallCount();
    Draw();
    // Makes sure that the many surfaces were really drawn, as a low count of calls would otherwise
    // prove nothing.
    EXPECT_GT(stat_world_polys, 200);
    EXPECT_LT(Batch_DrawCallCount() - before, 10);
}

} // namespace

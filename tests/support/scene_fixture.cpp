// The renderer, brought up for a test.
#include "support/scene_fixture.h"

#include "core/host_state.h"
#include "core/memory/hunk.h"
#include "formats/wad.h"
#include "platform/batch.h"
#include "renderer/cvars.h"
#include "renderer/level/sky.h"
#include "renderer/renderer.h"
#include "renderer/video.h"
#include "resources/hooks.h"
#include "resources/model.h"
#include "resources/palette.h"
#include "resources/rscript.h"
#include "world/cvars.h"

#include <GL/gl.h>

// Null without the sanitizers. A call takes the place of the check at exit.
extern "C" [[gnu::weak]] void __lsan_do_leak_check();

// One block of this library's is lost when SDL starts.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus";
}

// The sanitizer guesses where the GL driver's thread-local blocks are, and its leak check crashes on a wrong guess.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

namespace {

constexpr int RAMP_LENGTH = 16;
constexpr double START_SECONDS = 100;

formats::Palette InkPalette() {
    const std::pair<Ink, formats::Rgba> hues[] = {{INK_WHITE, {1, 1, 1}}, {INK_SHIRT, {1, 1, 0}},
                                                  {INK_RED, {1, 0, 0}},   {INK_GREEN, {0, 1, 0}},
                                                  {INK_BLUE, {0, 0, 1}},  {INK_GLOWING, {1, 0, 1}}};
    formats::Palette palette{};
    for (const auto& [ink, hue] : hues) {
        for (int darker = 0; darker < RAMP_LENGTH; darker++) {
            // `on` is 0 or 1. The shades fall from 255 to 0 in steps of 17: red is 255 at index
            // 47, 238 at 46 and 0 at 32. Indices outside the ramps stay black.
            const auto level = [&](uint8_t on) { return static_cast<uint8_t>(on * (255 - darker * 17)); };
            palette[static_cast<size_t>(ink - darker)] = {level(hue.r), level(hue.g), level(hue.b)};
        }
    }
    return palette;
}

std::vector<std::string> WithWindowSize(std::vector<std::string> args) {
    args.insert(args.end(), {"-window", "-width", std::to_string(SceneFixture::WIDTH), "-height",
                             std::to_string(SceneFixture::HEIGHT)});
    return args;
}

} // namespace

SceneFixture::SceneFixture(Window window, std::vector<std::string> args)
    : CoreFixture(WithWindowSize(std::move(args))) {
    AddFile("gfx/palette.lmp", formats::WritePalette(InkPalette()));
    Host_LoadPaletteFile();
    if (window == Window::Open) {
        // The display must be there before VID_Setup opens a window on it.
        display.emplace().UseInThisProcess();
        VID_Setup();
    } else {
        // VID_Setup does not run without a window, so the palette and the picture's size are set
        // here by hand.
        VID_LoadPalette(host_palette_data);
        video_info = {WIDTH, HEIGHT};
    }
    resource_hooks.upload_sky_layers = R_UploadSkyLayers;
    Cvar_RegisterVariables({&sv_skyvalue, &sv_skydim, &sv_skyspeedscale, &sv_skyflattern, &r_autolava, &r_autotele,
                            &r_autosnow, &r_autorain, &r_autofogwater, &r_autobubbleglobal, &r_autobubbles, &r_autozing,
                            &r_autograss, &r_grassdensity, &r_grasspeed, &brightness});
    Mod_Setup();
    R_SetupRenderer();
    // Taken after the renderer is set up, so Show frees a level's memory but nothing that was
    // allocated here.
    level_mark = Hunk_LowUsed();
    host_real_seconds = START_SECONDS;
    TakeOutput();
}

SceneFixture::~SceneFixture() {
    if (!display)
        return;
    // Closing the window unloads the GL driver, and what that still holds would then count as leaked.
    if (__lsan_do_leak_check)
        __lsan_do_leak_check();
    // Has to happen in this body, since `display` is a member and is destroyed right after it.
    VID_Release();
}

formats::Map SceneFixture::Room() {
    formats::Map map;
    map.AddRoom({-256, -256, 0}, {256, 256, 128});
    AddTexture(map, "wall", INK_WHITE);
    AddTexture(map, "red", INK_RED);
    AddTexture(map, "green", INK_GREEN);
    AddTexture(map, "blue", INK_BLUE);
    return map;
}

void SceneFixture::AddTexture(formats::Map& map, std::string_view name, Ink ink) {
    map.textures.push_back(formats::WriteMipTexture(name, formats::IndexedImage(16, 16, ink)));
}

formats::Mdl SceneFixture::Placard(Ink ink, std::vector<float> shifts) {
    // The loader fills what it takes for a skin's background, from the first texel on.
    formats::IndexedImage skin(8, 8, ink);
    // A corner of another index stops the fill at once. The skin points lie from 3 to 5, away from
    // that corner.
    skin.At(0, 0) = 0;

    formats::Mdl model{.skins = {{{skin}}},
                       .skin_points = {{3, 3}, {5, 3}, {5, 5}, {3, 5}},
                       .triangles = {{{0, 1, 2}}, {{0, 2, 3}}},
                       .frames = {}};
    for (const float shift : shifts) {
        formats::Pose pose;
        // The top edge lies 2 units further along x than the bottom, so the model is not quite
        // flat in x. The shift moves all four corners along y.
        for (const Vec3 corner : {Vec3{1, 16, 16}, Vec3{1, -16, 16}, Vec3{-1, -16, -16}, Vec3{-1, 16, -16}})
            pose.vertices.push_back({corner + Vec3{0, shift, 0}});
        model.frames.push_back({{pose}});
    }
    return model;
}

void SceneFixture::Show(const formats::Map& map) {
    const formats::BuiltMap built = formats::BuildMap(map);
    AddFile("maps/test.bsp", built.bsp);
    if (!built.lit.empty())
        AddFile("maps/test.lit", built.lit);

    CL_ClearScene();
    // Every map goes by the same file name, so without this the model of the last one could be
    // taken for the new. It comes before the memory above the mark is freed.
    Mod_MarkAllForReload();
    Hunk_FreeToLowMark(level_mark);
    cl_persist.state = ConnectionState::Connected;
    cl.world_model = cl.precached_models[1] = Mod_LoadByName("maps/test.bsp", Need::Required);
    cl.max_clients = cl.view_entity = 1;
    // Entity 0 is the world and 1 the player, so AddEntity begins at 2.
    cl.entity_count = 2;
    cl.time = cl.old_time = START_SECONDS;
    if (!R_BeginMap())
        throw std::runtime_error("the level was not prepared");

    // 90 degrees across 640 pixels go with 2 * atan(480 / 640) = 73.74 degrees down 480, which
    // makes the pixels square, as ColorAt needs.
    view_def = {.width = WIDTH, .height = HEIGHT, .origin = EYE, .angles = {}, .fov_x = 90, .fov_y = 73.74f};
    TakeOutput();
}

ClientEntity& SceneFixture::AddEntity(std::string_view model, Vec3 origin) {
    // Show sets the count back and clears the scene, so entities are added after it, for each
    // level anew.
    ClientEntity& entity = client_entities[static_cast<size_t>(cl.entity_count++)];
    entity.model = Mod_LoadByName(model, Need::Required);
    entity.origin = origin;
    return entity;
}

ClientEntity& SceneFixture::AddEntity(std::string_view model, ByteSpan file, Vec3 origin) {
    AddFile(model, file);
    return AddEntity(model, origin);
}

void SceneFixture::Wait(double seconds) {
    // `cl.old_time` stays behind, so the next Draw sees this time pass. Draw then evens the two,
    // and another Draw without a Wait spans no time.
    host_real_seconds += seconds;
    cl.time += seconds;
}

void SceneFixture::Draw() {
    visible_entities.Clear();
    // The player, whose eyes these are, is left out. The entities after it are all handed over, in
    // view or not.
    for (int number = cl.view_entity + 1; number < cl.entity_count; number++)
        visible_entities.Add(client_entities[static_cast<size_t>(number)]);
    R_RenderView();
    cl.old_time = cl.time;
}

formats::RgbaImage SceneFixture::Photograph() {
    Draw();
    formats::RgbaImage picture(WIDTH, HEIGHT);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
    // GL gives the bottom row first, so rows 0 and 479 change places, and so on up to 239 and 240.
    for (int row = 0; row < HEIGHT / 2; row++)
        std::swap_ranges(&picture.At(0, row), &picture.At(0, row) + WIDTH, &picture.At(0, HEIGHT - 1 - row));
    if (const GLenum error = glGetError(); error != GL_NO_ERROR)
        throw std::runtime_error("GL error " + std::to_string(error));
    return picture;
}

formats::Rgba SceneFixture::ColorAt(Vec3 point) {
    // Drawn first, so that the view vectors used below are those of this very picture.
    const formats::RgbaImage picture = Photograph();
    const Vec3 offset = point - view_origin;
    // At 90 degrees, half the width spans as many units as the point is far ahead. A point 256
    // ahead, 64 to the right and 32 up gets 320 / 256 = 1.25 pixels a unit, so x = 320 + 80 = 400
    // and y = 240 - 40 = 200.
    const float pixels_per_unit = WIDTH / 2.0f / Dot(offset, view_forward);
    const int x = WIDTH / 2 + static_cast<int>(Dot(offset, view_right) * pixels_per_unit);
    const int y = HEIGHT / 2 - static_cast<int>(Dot(offset, view_up) * pixels_per_unit);
    if (!picture.Contains(x, y))
        throw std::runtime_error("the point is out of view");
    return picture.At(x, y);
}

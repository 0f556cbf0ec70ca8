// 2D drawing: pictures, fills, the console's backdrop and the loading screens.
#include "renderer/flat/draw.h"

#include "core/command.h"
#include "core/console.h"
#include "core/error.h"
#include "core/files/file_system.h"
#include "core/text.h"
#include "renderer/cvars.h"
#include "renderer/flat/crosshair.h"
#include "renderer/flat/font.h"
#include "renderer/level/sky.h"
#include "renderer/video.h"
#include "resources/cvars.h"
#include "resources/image.h"
#include "resources/mscript.h"
#include "resources/palette.h"
#include "resources/picture.h"
#include "resources/rscript.h"
#include "resources/texture.h"
#include "resources/wad.h"
#include "world/view.h"

#include <GL/gl.h>

#include <utility>

namespace {

// Draws flat pictures, fills and backdrops in screen units, nearly all of them as single quads
// that go through Draw_Quad to the batch. Draw_Setup loads the shared textures, and Draw_Begin2D
// has to set the viewport and projection before the drawing starts. The loading disc leaves the
// usual path: it draws to the front buffer, possibly in mid-scene, so it saves the GL state around
// itself. The loading screen's pictures are chosen by Draw_SelectMapshot and drawn later by
// Draw_MapshotLoading.
constexpr std::string_view VERSION_TEXT = "VokZ " __TIME__ " " __DATE__;
constexpr double DEPTH_LIMIT_2D = 99999;
constexpr int PREVIEW_SIZE = 64;
constexpr float TILE_SIZE = 64;
constexpr float DIM_ALPHA = 0.75f;
constexpr int DISC_SIZE = 24;
constexpr const char* BLANK_MAPSHOT = "gfx/mapshots/blankpic";
constexpr const char* BLANK_MAPSHOT_NAME = "gfx/mapshots/blankname";

cvar pr_checkextension{"pr_checkextension", "1"};

const Picture* draw_disc = nullptr;
const Picture* draw_backtile = nullptr;
Picture draw_conback;
int draw_translate_texture = 0;
int mapshot_texture = 0, mapshot_name_texture = 0;

ScreenRect Rect(int x, int y, int width, int height) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height)};
}

ScreenRect WholeScreen() {
    return Rect(0, 0, video_info.width, video_info.height);
}

// gfx/conback.lmp must exist even if an image file replaces it, because the check comes first. The
// picture gets the size of the screen at load time, so it fills the screen when drawn.
void LoadConsoleBackdrop() {
    constexpr const char* path = "gfx/conback.lmp";
    auto file = COM_FindFile(path);
    if (!file)
        Sys_Fatal("Couldn't load gfx/conback.lmp");
    int texture = GL_TextureFromImageFile("gfx/conback");
    if (texture == 0)
        texture = GL_LoadTexture("conback", W_ViewPicture(file->ReadRest(), path));
    draw_conback = {video_info.width, video_info.height, texture, RScript_FindByName("conback")};
}

int MapshotTexture(const std::string& name, const char* blank_name) {
    const int texture = GL_TextureFromImageFile(name);
    return texture != 0 ? texture : GL_TextureFromImageFile(blank_name);
}

// The disc may be asked for in the middle of a scene, whose viewport and matrices must outlast it.
class FrontBufferScope {
public:
    FrontBufferScope() {
        // What is already batched belongs to the back buffer, so it goes out before the switch.
        Batch_Flush();
        // The attributes cover the viewport and the matrix mode but not the matrices, which have
        // stacks of their own.
        glPushAttrib(GL_VIEWPORT_BIT | GL_TRANSFORM_BIT);
        for (GLenum matrix : {GL_PROJECTION, GL_MODELVIEW}) {
            glMatrixMode(matrix);
            glPushMatrix();
        }
        glDrawBuffer(GL_FRONT);
    }
    FrontBufferScope(const FrontBufferScope&) = delete;
    FrontBufferScope& operator=(const FrontBufferScope&) = delete;
    ~FrontBufferScope() {
        // The disc is still in the batch here and must be sent while the front buffer is selected;
        // glFlush then pushes it out without a buffer swap. The attributes are popped last, since
        // the loop changes the matrix mode.
        Batch_Flush();
        glFlush();
        glDrawBuffer(GL_BACK);
        for (GLenum matrix : {GL_PROJECTION, GL_MODELVIEW}) {
            glMatrixMode(matrix);
            glPopMatrix();
        }
        glPopAttrib();
    }
};

} // namespace

void Draw_Setup() {
    Cvar_RegisterVariables({&gl_max_size, &pr_checkextension, &gl_particle_limiter});
    Con_Write("Loading Scripts\n");
    // The scripts come before the pictures, as LoadConsoleBackdrop looks up "conback" among them.
    RScript_LoadFile();
    MScript_LoadFile();

    GLint max_size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
    Cvar_SetNumber(gl_max_size.name, static_cast<float>(max_size));
    Cmd_AddCommands({
        {"gl_texturemode", GL_TextureModeCommand},
        {"loadsky", R_LoadSkyCommand},
        {"resetTextures", GL_ResetTexturesCommand},
    });

    Draw_LoadConsoleFont();
    Draw_LoadCrosshairScript();
    LoadConsoleBackdrop();
    draw_translate_texture = GL_ReserveTextures();
    draw_disc = &Draw_LoadWadPic("disc");
    draw_backtile = &Draw_LoadWadPic("backtile");
    mapshot_texture = GL_TextureFromImageFile(BLANK_MAPSHOT);
    mapshot_name_texture = GL_TextureFromImageFile(BLANK_MAPSHOT_NAME);
    shiny_texture = GL_TextureFromImageFile("textures/shiny", {.mipmap = true});
}

void Draw_Begin2D() {
    Batch_Flush();
    const DrawableRect drawable = GL_BeginFrame();
    glViewport(drawable.x, drawable.y, drawable.width, drawable.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom and top are swapped, so y grows downward from the top edge. The units are those of
    // video_info, whatever the size of the drawable in pixels.
    glOrtho(0, video_info.width, video_info.height, 0, -DEPTH_LIMIT_2D, DEPTH_LIMIT_2D);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void Draw_Quad(const DrawState& state, ScreenRect where, TextureRect texels, Color color) {
    const float right = where.x + where.width, bottom = where.y + where.height;
    Batch_Begin(Primitive::Quads, state);
    Batch_Color(color);
    Batch_Vertex(where.x, where.y, 0, texels.s_min, texels.t_min);
    Batch_Vertex(right, where.y, 0, texels.s_max, texels.t_min);
    Batch_Vertex(right, bottom, 0, texels.s_max, texels.t_max);
    Batch_Vertex(where.x, bottom, 0, texels.s_min, texels.t_max);
    Batch_End();
}

void Draw_Image(int x, int y, const Picture& picture) {
    Draw_ImageAlpha(x, y, picture, 1);
}

void Draw_ImageAlpha(int x, int y, const Picture& picture, float alpha) {
    Draw_Quad(Draw_State2D(picture.texture_number), Rect(x, y, picture.width, picture.height), {}, {.a = alpha});
}

void Draw_ImageRecolored(int x, int y, const Picture& picture, std::span<const uint8_t, 256> translation) {
    if (menuplyr_pixels.empty() || std::ssize(menuplyr_pixels) < int64_t{picture.width} * picture.height)
        return;
    TexelImage image(PREVIEW_SIZE, PREVIEW_SIZE);
    for (int row = 0; row < PREVIEW_SIZE; row++) {
        // Evaluated from the left, so the row is rounded down before it becomes an offset: with a
        // picture 48 wide and 56 high, row 10 gives 560 / 64 = 8 and starts at pixel 384.
        const uint8_t* source = menuplyr_pixels.data() + row * picture.height / PREVIEW_SIZE * picture.width;
        int column = 0;
        for (Texel& texel : image.Row(row)) {
            const uint8_t index = source[column++ * picture.width / PREVIEW_SIZE];
            // The source index is tested, not the translated one, so the background stays out of
            // the recolouring.
            texel = index == TRANSPARENT_PALETTE_INDEX ? Texel{.r = 255} : vid_palette_rgba[translation[index]];
        }
    }
    GL_SendLinearRGBA(draw_translate_texture, image, true);
    Draw_Quad(Draw_State2D(draw_translate_texture), Rect(x, y, picture.width, picture.height));
}

void Draw_ConsoleBackdrop(int lines) {
    // The picture is as high as the screen and slides down: at a height of 480, 240 lines put its
    // top at -240 and show its lower half.
    RScript_DrawPic(0, lines - video_info.height, draw_conback, Draw_State2D(0));
    const int text_width = GLYPH_SIZE * static_cast<int>(VERSION_TEXT.size());
    Draw_Text(video_info.width - text_width - GLYPH_SIZE, lines - 2 * GLYPH_SIZE, VERSION_TEXT);
}

void Draw_TileArea(int x, int y, int width, int height) {
    const ScreenRect area = Rect(x, y, width, height);
    // Texture coordinates follow the screen position, so separate areas join without a seam: x =
    // 96 starts at 1.5 tiles.
    Draw_Quad(Draw_State2D(draw_backtile->texture_number), area,
              {area.x / TILE_SIZE, area.y / TILE_SIZE, (area.x + area.width) / TILE_SIZE,
               (area.y + area.height) / TILE_SIZE});
}

void Draw_FillRect(int x, int y, int width, int height, int palette_index) {
    // The cast keeps the index within 0 to 255, so -1 reads entry 255; each entry is three bytes.
    const uint8_t* rgb = &host_palette_data[static_cast<size_t>(static_cast<uint8_t>(palette_index)) * 3];
    Draw_Quad(Draw_State2D(0), Rect(x, y, width, height), {}, {rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f});
}

void Draw_DimScreen() {
    Draw_Quad(Draw_State2D(0), WholeScreen(), {}, {0, 0, 0, DIM_ALPHA});
}

// The flag is raised after the test of draw_disc, so a call before Draw_Setup does not use up the
// one showing.
void Draw_LoadingDisc() {
    // It stays on the screen until the next frame is shown, however many files are read.
    if (!draw_disc || std::exchange(vid.disc_on_screen, true))
        return;
    // Has to be made before Draw_Begin2D, which overwrites the viewport and matrices that it
    // saves.
    const FrontBufferScope front_buffer;
    Draw_Begin2D();
    Draw_Image(video_info.width - DISC_SIZE, 0, *draw_disc);
}

void Draw_SelectMapshot(std::string_view level_name) {
    const std::string path = "gfx/mapshots/" + std::string(level_name);
    mapshot_texture = MapshotTexture(path, BLANK_MAPSHOT);
    mapshot_name_texture = MapshotTexture(path + "name", BLANK_MAPSHOT_NAME);
}

void Draw_MapshotLoading() {
    constexpr int NAME_WIDTH = 256, NAME_HEIGHT = 128, NAME_ABOVE_MIDDLE = 192;
    if (!mapshots.IsOn())
        return;
    // Quads still batched would otherwise be drawn after the clear and stay on the screen.
    Batch_Flush();
    glClear(GL_COLOR_BUFFER_BIT);
    if (mapshot_name_texture != 0)
        Draw_Quad(Draw_State2D(mapshot_name_texture),
                  Rect(video_info.width / 2 - NAME_WIDTH / 2, video_info.height / 2 - NAME_ABOVE_MIDDLE, NAME_WIDTH,
                       NAME_HEIGHT));
    if (mapshot_texture != 0)
        Draw_Quad(Draw_State2D(mapshot_texture), WholeScreen());
}

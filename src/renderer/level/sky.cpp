// The sky: two scrolling layers on a flattened dome, or a box of six pictures.
#include "renderer/level/sky.h"

#include "core/command.h"
#include "core/console.h"
#include "core/host_state.h"
#include "renderer/cvars.h"
#include "renderer/level/polygons.h"
#include "renderer/level/weather.h"
#include "resources/image.h"
#include "resources/texture.h"
#include "world/view.h"

namespace {

// Paints the sky in one of two ways, chosen by whether skybox_name is empty. With no name, the two
// layers that R_UploadSkyLayers cut from one picture are drawn on the sky surfaces themselves, the
// back one first, each with its own speed and flattening. With a name, R_SelectSkyBox has filled
// skybox_textures, and R_DrawSky draws a cube round the eye instead. The surfaces spawn weather
// either way, as long as r_dosky is on.
constexpr int LAYER_SIZE = 128;
constexpr uint8_t HOLE_INDEX = 0;
constexpr float DOME_RADIUS = 378;       // texels
constexpr double SCROLL_PER_SPEED = 0.1; // texels a second

constexpr float CUBE_REACH = 3072;
constexpr float FACE_MARGIN = 1.0f / 512; // keeps the filter from wrapping round to the far edge

// `right` and `down` are the ways in which the picture's s and t grow.
struct CubeFace {
    const char* suffix;
    Vec3 outward, right, down;
};

constexpr CubeFace CUBE_FACES[] = {
    {"rt", {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},   {"bk", {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
    {"lf", {0, -1, 0}, {-1, 0, 0}, {0, 0, -1}}, {"ft", {1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
    {"up", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},    {"dn", {0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
};

struct FaceCorner {
    float right, down;
};
// Goes round the edge of the face, as Primitive::Quads needs; corners out of turn would give a
// crossed shape.
constexpr FaceCorner FACE_CORNERS[] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};

std::string skybox_name;
// Entry i holds the picture for CUBE_FACES[i].
std::array<int, std::size(CUBE_FACES)> skybox_textures{};
int sky_solid_texture = 0, sky_alpha_texture = 0;

// The picture must have at least 128 rows and first_column + 128 columns.
TexelImage CutLayer(const TexelImage& picture, size_t first_column) {
    TexelImage layer(LAYER_SIZE, LAYER_SIZE);
    for (int row = 0; row < LAYER_SIZE; row++)
        std::copy_n(picture.Row(row).subspan(first_column).begin(), LAYER_SIZE, layer.Row(row).begin());
    return layer;
}

// The holes take the colour of what is behind them, so that filtering leaves no dark fringe.
Texel HoleColor(const TexelImage& back) {
    size_t red = 0, green = 0, blue = 0;
    for (const Texel texel : back.texels) {
        red += texel.r;
        green += texel.g;
        blue += texel.b;
    }
    const auto average = [&](size_t sum) { return static_cast<uint8_t>(sum / back.texels.size()); };
    return {average(red), average(green), average(blue), 0};
}

void PunchHoles(TexelImage& front, const PixelView& picture, Texel hole) {
    for (int row = 0; row < LAYER_SIZE; row++) {
        // Tests palette indices rather than colours, since another index may have the same colour
        // as the hole's. In a picture 256 wide, row 2 starts at byte 512, and its first 128 bytes
        // belong to the front layer.
        const ByteSpan indices = picture.bytes.subspan(row * picture.width);
        for (size_t column = 0; column < LAYER_SIZE; column++) {
            if (indices[column] == HOLE_INDEX)
                front.Row(row)[column] = hole;
        }
    }
}

void R_LoadSkyBoxFaces() {
    for (size_t face = 0; face < skybox_textures.size(); face++) {
        const std::string suffix = CUBE_FACES[face].suffix;
        int& texture = skybox_textures[face];
        texture = GL_TextureFromImageFile("gfx/env/" + skybox_name + suffix, {.mipmap = true});
        // Each face falls back on its own, so one box may mix both sets. Only this second try asks
        // for a complaint.
        if (texture == 0)
            texture = GL_TextureFromImageFile("gfx/env/krellsky" + suffix, {.mipmap = true, .complain = true});
    }
}

void R_DrawSkyCube() {
    const auto coordinate = [](float side) { return side < 0 ? FACE_MARGIN : 1 - FACE_MARGIN; };
    for (size_t i = 0; i < skybox_textures.size(); i++) {
        const CubeFace& face = CUBE_FACES[i];
        Batch_Begin(Primitive::Quads, {.texture = skybox_textures[i]});
        for (const FaceCorner corner : FACE_CORNERS) {
            // Corner (1, -1) of "rt" gives {0, 1, 0} + {1, 0, 0} + {0, 0, 1} = {1, 1, 1}, which is
            // 3072 units from the eye along each axis. The cube moves with the eye, so walking
            // never brings a face nearer.
            const Vec3 direction = face.outward + face.right * corner.right + face.down * corner.down;
            Batch_Vertex(view_origin + direction * CUBE_REACH, coordinate(corner.right), coordinate(corner.down));
        }
        Batch_End();
    }
}

// One of the two layers.
void R_DrawSkyPolys(std::span<const Surface* const> surfaces, const DrawState& state, float speed, float flattening) {
    // Wrapping at one layer's width drops only whole repeats, and does so before the float loses
    // precision. Speed 8 after 200 seconds gives 160 texels, which wraps to 32.
    const auto sky_scroll = static_cast<float>(std::fmod(speed * host_real_seconds * SCROLL_PER_SPEED, LAYER_SIZE));
    for (const Surface* surface : surfaces) {
        R_DrawPolygons(*surface, state, {}, [&](const PolyVertex& vertex) {
            // Stretching z before normalizing shrinks x and y, which flattens the dome. An offset
            // of {300, 0, 400} would land at x = 227 texels unstretched, but with a flattening of
            // 3 it lands at about 92.
            const Vec3 on_dome = Normalized(Scaled(vertex.position - view_origin, {1, 1, flattening})) * DOME_RADIUS;
            Batch_Vertex(vertex.position, (sky_scroll + on_dome.x) / LAYER_SIZE, (sky_scroll + on_dome.y) / LAYER_SIZE);
        });
    }
}

void R_DrawSkySurfaceList(std::span<const Surface* const> surfaces) {
    for (const Surface* surface : surfaces)
        R_SpawnSkyWeather(*surface);
    if (!skybox_name.empty())
        return;
    R_DrawSkyPolys(surfaces, {.texture = sky_solid_texture, .blend = BLEND_OFF}, sv_skyvalue.value, sv_skydim.value);
    R_DrawSkyPolys(surfaces, {.texture = sky_alpha_texture}, sv_skyspeedscale.value, sv_skyflattern.value);
}

} // namespace

void R_UploadSkyLayers(const PixelView& picture) {
    if (sys_dedicated_mode)
        return;
    const TexelImage colors = Image_ToRGBA(picture);
    const TexelImage back = CutLayer(colors, LAYER_SIZE);
    TexelImage front = CutLayer(colors, 0);
    if (picture.format == PixelFormat::Indexed)
        PunchHoles(front, picture, HoleColor(back));

    // Reserved once, as a pair; later uploads replace the contents of the same two textures.
    if (sky_solid_texture == 0) {
        sky_solid_texture = GL_ReserveTextures();
        sky_alpha_texture = GL_ReserveTextures();
    }
    GL_SendLinearRGBA(sky_solid_texture, back, false);
    GL_SendLinearRGBA(sky_alpha_texture, front, true);
}

void R_SelectSkyBox(std::string_view name) {
    // Must be set before the faces load, because their paths are built from it.
    skybox_name = name;
    if (!skybox_name.empty())
        R_LoadSkyBoxFaces();
}

const std::string& R_SkyBoxName() {
    return skybox_name;
}

void R_LoadSkyCommand() {
    if (Cmd_ArgCount() == 2)
        R_SelectSkyBox(Cmd_Arg(1));
    else if (Cmd_ArgCount() > 2)
        Con_Write("Usage: loadsky skyname\n");
    else if (skybox_name.empty())
        Con_Write("Error: No skybox has been set\n");
    else
        Con_Write("Current sky: %s\n", skybox_name.c_str());
}

void R_DrawSky(std::span<const Surface* const> surfaces) {
    if (surfaces.empty())
        return;
    if (!skybox_name.empty())
        R_DrawSkyCube();
    // Turning r_dosky off stops the layers and the weather, but not the box above.
    if (r_dosky.IsOn())
        R_DrawSkySurfaceList(surfaces);
}

// 2D drawing, in the units of video_info, from the top left.
#pragma once

#include "platform/batch.h"

#include <array>
#include <span>
#include <string_view>

struct Picture;

// The image of the caustics and environment layers; 0 when it is missing.
inline int shiny_texture = 0;

// Loads the texture and model scripts, the font, the crosshairs and the standing pictures. Needs the GL context.
void Draw_Setup();

// Sets the projection for everything below.
void Draw_Begin2D();

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
};
struct TextureRect {
    float s_min = 0, t_min = 0, s_max = 1, t_max = 1;
};

// The state of all 2D drawing; texture 0 draws the plain colour.
constexpr DrawState Draw_State2D(int texture, TexEnv env = TexEnv::Replace) {
    return {.texture = texture, .env = env, .depth_test = false, .fog = false, .cull = false};
}

void Draw_Quad(const DrawState& state, ScreenRect where, TextureRect texels = {}, Color color = {});

void Draw_Image(int x, int y, const Picture& picture);

// Only a picture whose texture has no alpha channel takes the alpha.
void Draw_ImageAlpha(int x, int y, const Picture& picture, float alpha);

// The player preview, "gfx/menuplyr.lmp", with every palette index replaced through the table.
void Draw_ImageRecolored(int x, int y, const Picture& picture, std::span<const uint8_t, 256> translation);

// The backdrop with its bottom edge at y = lines, and the version text.
void Draw_ConsoleBackdrop(int lines);

// The border tile, lined up with the screen.
void Draw_TileArea(int x, int y, int width, int height);

void Draw_FillRect(int x, int y, int width, int height, int palette_index);
void Draw_DimScreen();

// Straight onto the visible screen. Nothing before Draw_Setup.
void Draw_LoadingDisc();

// Chooses the pictures of the loading screen for a level, or the blank ones when it has none.
void Draw_SelectMapshot(std::string_view level_name);

// Nothing while `mapshots` is 0.
void Draw_MapshotLoading();

// The texture manager: GL textures shared by name and contents, kept for the whole run. A dedicated server keeps the
// records and uploads nothing.
#pragma once

#include "resources/pixels.h"

#include <string>

constexpr int MAX_GL_TEXTURES = 2048;

struct TextureOptions {
    bool mipmap = false;
    bool alpha = false;
};

struct GlTexture {
    std::string asked_for;
    std::string identifier; // the same, or made up when that was empty or taken by other pixels
    int texture = 0;
    int width = 0, height = 0; // before scaling
    PixelFormat format = PixelFormat::Indexed;
    bool mipmap = false;
    uint16_t crc = 0;
};

// In order of creation.
inline std::vector<GlTexture> gl_texture_table;

// The GL texture number, never 0. Other pixels under a taken identifier get a texture of their own, once. A full table
// is a Host_Error.
int GL_LoadTexture(std::string_view identifier, const PixelView& pixels, TextureOptions options = {});

// The colours of an 8-bit picture that ignore light, on a transparent ground; 0 when it has none.
int GL_LoadFullbrightMask(std::string_view identifier, const PixelView& pixels);

// The first of `count` consecutive GL texture numbers, for an owner that uploads by itself.
int GL_ReserveTextures(int count = 1);

// Replaces the picture of a reserved texture: unscaled, without mip levels, with linear filters.
void GL_SendLinearRGBA(int texture, const TexelImage& image, bool alpha);

// The length to which a side of a picture is scaled: a power of two within gl_max_size and 1024.
int GL_UploadSize(int side);

// The commands `gl_texturemode` and `resetTextures`.
void GL_TextureModeCommand();
void GL_ResetTexturesCommand();

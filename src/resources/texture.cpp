// The texture manager: its records, the uploads and the filter mode.
#include "resources/texture.h"

#include "core/command.h"
#include "core/console.h"
#include "core/crc16.h"
#include "core/error.h"
#include "core/host_state.h"
#include "core/text.h"
#include "platform/batch.h"
#include "resources/cvars.h"
#include "resources/palette.h"

#include <GL/gl.h>
#include <bit>

namespace {

constexpr int MAX_UPLOAD_SIZE = 1024;
constexpr GLint texture_solid_format = GL_RGB, texture_alpha_format = GL_RGBA;

struct FilterMode {
    const char* name;
    GLint minify, magnify;
};

// Magnifying never uses mip levels, so GL accepts only the two plain filters there.
constexpr FilterMode texture_filter_modes[] = {
    {"GL_NEAREST", GL_NEAREST, GL_NEAREST},
    {"GL_LINEAR", GL_LINEAR, GL_LINEAR},
    {"GL_NEAREST_MIPMAP_NEAREST", GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
    {"GL_LINEAR_MIPMAP_NEAREST", GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},
    {"GL_NEAREST_MIPMAP_LINEAR", GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST},
    {"GL_LINEAR_MIPMAP_LINEAR", GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
};

// A copy of the last table entry, trilinear filtering, until gl_texturemode puts another in its
// place.
FilterMode filter_mode = *std::rbegin(texture_filter_modes);

// Starts at 1 because GL keeps 0 for its default texture, and 0 stands for "no texture" in results
// such as that of GL_LoadFullbrightMask.
int gl_next_texture_number = 1;
int nameless_count = 0, mismatch_count = 0;

void SetFilters(GLint minify, GLint magnify) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
}

void SendLevel(int level, const TexelImage& image, bool alpha) {
    glTexImage2D(GL_TEXTURE_2D, level, alpha ? texture_alpha_format : texture_solid_format, image.width, image.height,
                 0, GL_RGBA, GL_UNSIGNED_BYTE, image.texels.data());
}

void GL_SendMipmappedRGBA(TexelImage image, bool alpha) {
    SendLevel(0, image, alpha);
    // Runs down to 1 by 1, since GL treats a texture with a mipmap filter as incomplete while a
    // level is absent. A 256 by 64 picture needs levels 0 to 8.
    for (int level = 1; image.width > 1 || image.height > 1; level++) {
        image = GL_BoxDownsample(image);
        SendLevel(level, image, alpha);
    }
    SetFilters(filter_mode.minify, filter_mode.magnify);
}

void GL_SendSingleLevelRGBA(const TexelImage& image, bool alpha) {
    SendLevel(0, image, alpha);
    // The magnify filter serves both ways: the current minify filter may ask for mip levels, and
    // this texture has just one.
    SetFilters(filter_mode.magnify, filter_mode.magnify);
}

bool HasTransparentIndex(ByteSpan indices) {
    return std::find(indices.begin(), indices.end(), TRANSPARENT_PALETTE_INDEX) != indices.end();
}

void Upload(int texture, const PixelView& pixels, TextureOptions options) {
    // An indexed picture keeps an alpha channel only if it really uses the transparent index. RGBA
    // pixels are not searched, so there the caller's option decides.
    const bool alpha = options.alpha && (pixels.format == PixelFormat::Rgba || HasTransparentIndex(pixels.bytes));
    TexelImage image = Image_ToRGBA(pixels);
    const int width = GL_UploadSize(image.width), height = GL_UploadSize(image.height);
    if (width != image.width || height != image.height)
        image = GL_ResampleImage(image, width, height);

    Batch_BindForUpload(texture);
    if (options.mipmap)
        GL_SendMipmappedRGBA(std::move(image), alpha);
    else
        GL_SendSingleLevelRGBA(image, alpha);
}

// Both counters run across all names, so if "wall" has become "wall_0", the next clash, on "door",
// gives "door_1".
std::string NewIdentifier(const std::string& asked, bool is_taken) {
    if (asked.empty())
        return Com_Format("argh_%i", nameless_count++);
    if (!is_taken)
        return asked;
    Con_DevWrite("GL_LoadTexture: cache mismatch\n");
    return Com_Format("%s_%i", asked.c_str(), mismatch_count++);
}

bool IsFullbright(uint8_t index) {
    return index >= FIRST_FULLBRIGHT_INDEX;
}

bool Mod_HasFullbrightIndex(ByteSpan indices) {
    return std::any_of(indices.begin(), indices.end(), IsFullbright);
}

} // namespace

int GL_LoadTexture(std::string_view identifier, const PixelView& pixels, TextureOptions options) {
    if (identifier.empty())
        Con_Write("GL_LoadTexture: no identifier\n");

    const std::string asked(identifier);
    const uint16_t crc = Crc16_OfBuffer(pixels.bytes);
    bool is_taken = false;
    // A mismatch doesn't end the search, since a later record may hold these very pixels. If
    // "wall" comes with other pixels, they are recorded as asked for "wall" but identified as
    // "wall_0"; asking for "wall" with them again matches `asked_for` and shares that texture. The
    // options take no part in the match, so a shared texture keeps those of its first load.
    for (const GlTexture& known : gl_texture_table) {
        if (known.asked_for != asked && known.identifier != asked)
            continue;
        if (known.crc == crc && known.width == pixels.width && known.height == pixels.height)
            return known.texture;
        is_taken = true;
    }
    // Tested after the search, so that a full table still serves the textures it knows.
    if (gl_texture_table.size() == MAX_GL_TEXTURES)
        Host_Error("GL_LoadTexture: no room for %s in a table of %i textures", asked.c_str(), MAX_GL_TEXTURES);

    // The number is taken and recorded on a dedicated server too, so callers get a valid result
    // there without any GL call.
    const int texture = GL_ReserveTextures();
    gl_texture_table.push_back({asked, NewIdentifier(asked, is_taken), texture, pixels.width, pixels.height,
                                pixels.format, options.mipmap, crc});
    if (!sys_dedicated_mode)
        Upload(texture, pixels, options);
    return texture;
}

int GL_LoadFullbrightMask(std::string_view identifier, const PixelView& pixels) {
    if (!Mod_HasFullbrightIndex(pixels.bytes))
        return 0;
    Bytes mask(pixels.bytes.begin(), pixels.bytes.end());
    // Ordinary colours become the transparent index, which makes Upload choose a format with
    // alpha.
    for (uint8_t& index : mask)
        index = IsFullbright(index) ? index : TRANSPARENT_PALETTE_INDEX;
    // The prefix gives the mask a record of its own; under the picture's name its different pixels
    // would count as a cache mismatch.
    return GL_LoadTexture("fbrm_" + std::string(identifier), {pixels.width, pixels.height, mask},
                          {.mipmap = true, .alpha = true});
}

int GL_ReserveTextures(int count) {
    // With 5 as the next number, a count of 3 returns 5 and leaves 8, so the caller owns 5, 6 and
    // 7.
    gl_next_texture_number += count;
    return gl_next_texture_number - count;
}

void GL_SendLinearRGBA(int texture, const TexelImage& image, bool alpha) {
    Batch_BindForUpload(texture);
    SendLevel(0, image, alpha);
    SetFilters(GL_LINEAR, GL_LINEAR);
}

int GL_UploadSize(int side) {
    // A gl_max_size below 1, or of 1024 and more, is ignored and 1024 holds.
    const bool is_limited = gl_max_size.value >= 1 && gl_max_size.value < MAX_UPLOAD_SIZE;
    const unsigned limit = is_limited ? std::bit_floor(static_cast<unsigned>(gl_max_size.value)) : MAX_UPLOAD_SIZE;
    // Sides round up and the limit rounds down, so the smaller of the two is still a power of two.
    // A side of 300 becomes 512, but with gl_max_size at 300 the limit is 256 and so is the
    // result. Sides below 2 count as 2.
    return static_cast<int>(std::min(std::bit_ceil(static_cast<unsigned>(std::max(side, 2))), limit));
}

void GL_TextureModeCommand() {
    if (Cmd_ArgCount() == 1) {
        Con_Write("%s\n", filter_mode.name);
        return;
    }
    for (const FilterMode& mode : texture_filter_modes) {
        if (Com_EqualsNoCase(mode.name, Cmd_Arg(1))) {
            filter_mode = mode;
            // The mode is stored first because the reset reads it to refilter the textures already
            // uploaded.
            return GL_ResetTexturesCommand();
        }
    }
    Con_Write("bad filter name\n");
}

void GL_ResetTexturesCommand() {
    for (const GlTexture& record : gl_texture_table) {
        // Textures without mip levels are left alone, since a mipmap filter would make them
        // incomplete.
        if (record.mipmap) {
            Batch_BindForUpload(record.texture);
            SetFilters(filter_mode.minify, filter_mode.magnify);
        }
    }
}

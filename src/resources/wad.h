// WAD archives: the WAD2 of 2D pictures, and the WAD3s that hold the textures of version-30 maps.
// Names compare over 16 characters, without regard to case.
#pragma once

#include "resources/pixels.h"

#include <optional>
#include <string>

// Loads the WAD2 for the whole run; one that is missing or of another kind is fatal.
void W_LoadWadFile(std::string_view path);

// A lump of the WAD2; a missing one is fatal.
ByteSpan W_LumpData(std::string_view name);

// The pixels of a picture lump or ".lmp" file, as a view into its bytes. Damage is a Host_Error that gives `name`.
PixelView W_ViewPicture(ByteSpan lump, std::string_view name);

// Adds a WAD3's textures to those that W_GetTexture finds, replacing any of the same name. Problems are printed.
void W_LoadTextureWadFile(const std::string& path, bool complain = false);

std::optional<TexelImage> W_GetTexture(std::string_view name);

// The start of a texture in a map or a WAD3.
struct MiptexHeader {
    std::string_view name;
    int width = 0, height = 0;
    int64_t pixel_offset = 0; // of the largest level, from the header; 0 when the pixels are kept elsewhere
};

// Both take the bytes from the header on, and raise DamagedData. The second needs a texture with its own palette.
MiptexHeader W_ReadMiptexHeader(ByteSpan miptex);
TexelImage W_MiptexToRGBA(ByteSpan miptex);

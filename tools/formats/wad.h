// WAD2 and WAD3 archives, and the mip textures that they and maps hold.
#pragma once

#include "formats/image.h"

#include <string>

namespace formats {

enum class LumpType : uint8_t { Raw = '@', Picture = 'B', MipTexture = 'C' };

struct Lump {
    std::string name;
    LumpType type = LumpType::Raw;
    Bytes bytes;
};

Bytes WriteWad2(const std::vector<Lump>& lumps);
Bytes WriteWad3(const std::vector<Lump>& lumps);

// A header and four levels, as in a version-29 map. The smaller levels pick texels; they do not blend them.
Bytes WriteMipTexture(std::string_view name, const IndexedImage& image);

// The same followed by its own palette, as in a WAD3 or a version-30 map.
Bytes WriteMipTexture(std::string_view name, const IndexedImage& image, const Palette& palette);

// A header alone: a map's reference to a texture that is kept in a WAD3 or an image file.
Bytes WriteMipTextureHeader(std::string_view name, int width, int height);

} // namespace formats

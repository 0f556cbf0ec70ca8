// The textures of a map: their numbers, and the lump that holds them.
#include "formats/map/texture_lump.h"

#include "formats/byte_writer.h"
#include "formats/wad.h"

#include <algorithm>

namespace formats::bsp {
namespace {

constexpr size_t NAME_SIZE = 16;
// The name is followed by width and height, 4 bytes each; then come four mip offsets.
constexpr size_t NAME_AND_SIZE = NAME_SIZE + 8;
constexpr size_t MIP_OFFSETS_SIZE = 16;

Bytes StandIn(const std::string& name, bool with_palette) {
    constexpr int SQUARE = 8;
    constexpr uint8_t DARK = 6, LIGHT = 12;
    IndexedImage image = name.starts_with("sky") ? IndexedImage(256, 128) : IndexedImage(16, 16);
    // Squares of 8 alternate: the one at (0, 0) is light, the one at (8, 0) dark.
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++)
            image.At(x, y) = (x / SQUARE + y / SQUARE) % 2 ? DARK : LIGHT;
    if (!with_palette)
        return WriteMipTexture(name, image);
    Palette palette;
    palette[DARK] = {96, 96, 96};
    palette[LIGHT] = {192, 192, 192};
    return WriteMipTexture(name, image, palette);
}

} // namespace

TextureLump::TextureLump(const Map& map)
    : with_palettes(map.version == 30), embedded(map.embed_textures), textures(map.textures) {
    // A texture's number is its index, so `names` and `textures` must stay in step.
    for (const Bytes& texture : textures) {
        if (texture.size() < NAME_AND_SIZE + MIP_OFFSETS_SIZE)
            throw std::invalid_argument("map: a texture is shorter than its header");
        // A name that fills all 16 bytes has no terminator and is taken whole.
        const std::string_view field = AsText(texture).substr(0, NAME_SIZE);
        names.emplace_back(field.substr(0, field.find('\0')));
    }
}

int TextureLump::NumberOf(const std::string& name) {
    const int number = static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    if (number == std::ssize(names)) {
        names.push_back(name);
        textures.push_back(StandIn(name, with_palettes));
    }
    return number;
}

Bytes TextureLump::Write() const {
    ByteWriter lump;
    lump.I32(std::ssize(textures)).Zeros(4 * textures.size());
    for (size_t i = 0; i < textures.size(); i++) {
        // Offsets count from the start of the lump: with two textures the first is 4 + 2 * 4 = 12.
        lump.PatchI32(4 + 4 * i, lump.Size());
        // Without embedding only the header is written, and its zero mip offsets send the loader
        // to a WAD file for the pixels.
        if (embedded)
            lump.Append(textures[i]).Align(4);
        else
            lump.Append(ByteSpan(textures[i]).first(NAME_AND_SIZE)).Zeros(MIP_OFFSETS_SIZE);
    }
    return lump.bytes;
}

} // namespace formats::bsp

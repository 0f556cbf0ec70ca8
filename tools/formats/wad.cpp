// Writers for WAD archives and mip textures.
#include "formats/wad.h"

#include "formats/byte_writer.h"

namespace formats {

namespace {

// Builds archives and mip textures in memory. An archive is a header, the lumps and then a
// directory; lumps and directory grow side by side in two writers, since each entry needs the
// position its lump is about to get. The offsets in a texture's header are patched in as its
// levels are appended.
constexpr int WAD_HEADER_SIZE = 12;
constexpr size_t NAME_SIZE = 16;
constexpr int MIP_LEVELS = 4;
// The offsets follow the name and the two sizes: 16 + 4 + 4 = 24.
constexpr size_t MIP_OFFSETS_POSITION = 24;

Bytes WriteWad(std::string_view magic, const std::vector<Lump>& lumps) {
    ByteWriter contents, directory;
    for (const Lump& lump : lumps) {
        // Must come before the lump is appended. Lumps of 5 and 8 bytes start at 12 and 20, and
        // the directory at 28; the stored sizes leave out the padding.
        directory.I32(WAD_HEADER_SIZE + contents.Size()).I32(std::ssize(lump.bytes)).I32(std::ssize(lump.bytes));
        directory.U8(static_cast<int>(lump.type)).Zeros(3).Name(lump.name, NAME_SIZE);
        contents.Append(lump.bytes).Align(4);
    }
    ByteWriter out;
    out.Text(magic).I32(std::ssize(lumps)).I32(WAD_HEADER_SIZE + contents.Size());
    return out.Append(contents.bytes).Append(directory.bytes).bytes;
}

} // namespace

Bytes WriteWad2(const std::vector<Lump>& lumps) {
    return WriteWad("WAD2", lumps);
}

Bytes WriteWad3(const std::vector<Lump>& lumps) {
    return WriteWad("WAD3", lumps);
}

Bytes WriteMipTextureHeader(std::string_view name, int width, int height) {
    return ByteWriter().Name(name, NAME_SIZE).I32(width).I32(height).Zeros(4 * MIP_LEVELS).bytes;
}

Bytes WriteMipTexture(std::string_view name, const IndexedImage& image) {
    ByteWriter out{WriteMipTextureHeader(name, image.width, image.height)};
    for (int level = 0; level < MIP_LEVELS; level++) {
        // The level starts where the bytes so far end: for a 64 by 32 image at 40, 2088, 2600 and
        // 2728.
        out.PatchI32(MIP_OFFSETS_POSITION + 4 * static_cast<size_t>(level), out.Size());
        for (int y = 0; y < image.height >> level; y++)
            for (int x = 0; x < image.width >> level; x++)
                out.U8(image.At(x << level, y << level));
    }
    return out.bytes;
}

Bytes WriteMipTexture(std::string_view name, const IndexedImage& image, const Palette& palette) {
    ByteWriter out{WriteMipTexture(name, image)};
    return out.I16(static_cast<int>(palette.size())).Append(WritePalette(palette)).Align(4).bytes;
}

} // namespace formats

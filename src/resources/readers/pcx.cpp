// Reads 8-bit run-length coded PCX images.
#include "resources/image.h"

#include "resources/readers/damage.h"

namespace {

constexpr std::string_view SIGNATURE = "\x0A\x05\x01\x08"; // manufacturer, version, encoding, bits a pixel
constexpr int LAST_COLUMN_OFFSET = 8;
constexpr int PLANES_OFFSET = 65;
constexpr int ONE_PLANE = 1; // palette indices; three planes would be red, green and blue rows
constexpr int HEADER_SIZE = 128, PALETTE_SIZE = 768;
constexpr int MAX_LAST_TEXEL = 1024;
constexpr int RUN_MARK = 0xC0;

// What a run holds beyond the row's end is dropped.
void ReadRow(ByteReader& reader, ByteSpan palette, std::span<Texel> row) {
    while (!row.empty()) {
        const uint8_t code = reader.U8();
        const bool is_run = (code & RUN_MARK) == RUN_MARK;
        const size_t count = std::min<size_t>(is_run ? code & ~RUN_MARK : 1, row.size());
        const ByteSpan rgb = palette.subspan(3 * size_t{is_run ? reader.U8() : code});
        std::fill_n(row.begin(), count, Texel{rgb[0], rgb[1], rgb[2], OPAQUE_ALPHA});
        row = row.subspan(count);
    }
}

std::optional<TexelImage> Decode(ByteSpan file, const std::string& name) {
    ByteReader header = ByteReader(file).At(LAST_COLUMN_OFFSET);
    const int last_column = header.U16(), last_row = header.U16();
    // The plane count is read only from what is a PCX, so that a short file of another kind is named for what it is.
    if (!AsText(file).starts_with(SIGNATURE) || ByteReader(file).At(PLANES_OFFSET).U8() != ONE_PLANE ||
        last_column > MAX_LAST_TEXEL || last_row > MAX_LAST_TEXEL) {
        Con_Write("%s Bad pcx file\n", name.c_str());
        return std::nullopt;
    }

    ByteReader runs(header.Slice(HEADER_SIZE, header.Size() - HEADER_SIZE - PALETTE_SIZE));
    TexelImage image(last_column + 1, last_row + 1);
    for (int y = 0; y < image.height; y++)
        ReadRow(runs, file.last(PALETTE_SIZE), image.Row(y));
    return image;
}

} // namespace

std::optional<TexelImage> Image_ReadPCX(ByteSpan file, const std::string& name) {
    return Image_DecodeOrReport(name, [&] { return Decode(file, name); });
}

// Reads true-colour TGA images, plain and run-length coded.
#include "resources/image.h"

#include "resources/readers/damage.h"

namespace {

// Decodes 24-bit and 32-bit TGA data into RGBA texels. Decode reads the header, refuses other
// kinds, checks the size and then fills the image through ReadLiterals or ReadPackets. Both take
// texels in file order, bottom row first, so FlipRows turns the result over at the end.
constexpr int TYPE_PLAIN = 2, TYPE_RUN_LENGTH = 10;
constexpr int MAP_AND_ORIGIN_SIZE = 9;
constexpr int PACKET_REPEATS = 0x80, PACKET_COUNT_MASK = 0x7F;

Texel ReadTexel(ByteReader& reader, int size) {
    const ByteSpan bgra = reader.Take(size);
    // The file stores blue first. Texels of three bytes have no alpha and become opaque.
    return {bgra[2], bgra[1], bgra[0], size == 4 ? bgra[3] : OPAQUE_ALPHA};
}

void ReadLiterals(ByteReader& reader, int texel_size, std::span<Texel> texels) {
    for (Texel& texel : texels)
        texel = ReadTexel(reader, texel_size);
}

void ReadPackets(ByteReader& reader, int texel_size, std::span<Texel> texels) {
    while (!texels.empty()) {
        const int packet = reader.U8();
        // The low seven bits hold the count less one: 0x82 repeats one texel 3 times, and 0x02 is
        // followed by 3 separate texels. Packets may run across rows, but are cut at the end of
        // the image.
        const std::span<Texel> run = texels.first(std::min<size_t>((packet & PACKET_COUNT_MASK) + 1, texels.size()));
        if (packet & PACKET_REPEATS)
            std::fill(run.begin(), run.end(), ReadTexel(reader, texel_size));
        else
            ReadLiterals(reader, texel_size, run);
        texels = texels.subspan(run.size());
    }
}

// Swaps rows from the outside in. With an odd height the middle row stays where it is.
void FlipRows(TexelImage& image) {
    for (int top = 0, bottom = image.height - 1; top < bottom; top++, bottom--)
        std::swap_ranges(image.Row(top).begin(), image.Row(top).end(), image.Row(bottom).begin());
}

TexelImage Decode(ByteReader reader, const std::string& name) {
    const int id_length = reader.U8(), color_map_type = reader.U8(), type = reader.U8();
    reader.Skip(MAP_AND_ORIGIN_SIZE);
    const int width = reader.U16(), height = reader.U16(), bits = reader.U8();
    reader.U8(); // the descriptor; content relies on rows being taken as bottom-up whatever it says

    if (type != TYPE_PLAIN && type != TYPE_RUN_LENGTH)
        Host_Error("LoadTGA: %s Only type 2 and 10 targa RGB images supported\n", name.c_str());
    if (color_map_type != 0 || (bits != 24 && bits != 32))
        Host_Error("LoadTGA: %s Only 32 or 24 bit images supported (no colormaps)\n", name.c_str());
    // Zero and oversized dimensions must be refused before the image is allocated from them.
    Image_RequireSize(width, height);
    // The ID text sits between the header and the pixels, and is empty when its length is 0.
    reader.Skip(id_length);

    TexelImage image(width, height);
    (type == TYPE_PLAIN ? ReadLiterals : ReadPackets)(reader, bits / 8, image.texels);
    FlipRows(image);
    return image;
}

} // namespace

std::optional<TexelImage> LoadTGA(ByteSpan file, const std::string& name) {
    return Image_DecodeOrReport(name, [&] { return Decode(ByteReader(file), name); });
}

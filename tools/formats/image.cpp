// Writers for palettes, ".lmp" pictures, TGA, PCX, PNG and JPEG.
#include "formats/image.h"

#include "formats/byte_writer.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <jpeglib.h>
#include <png.h>

namespace formats {

namespace {

// Encodes images held in memory as complete files, returned as bytes. The palette, ".lmp", TGA and
// PCX writers lay out their bytes here with ByteWriter, while PNG and JPEG go through libpng and
// libjpeg. Run-length coding works on one row at a time through Row and RunLength, so no run
// crosses into the next row. Failures in the PNG library and sizes that JPEG cannot hold are
// reported as exceptions.
constexpr int TGA_TRUE_COLOR = 2;
constexpr int TGA_RUN_LENGTH = 10;
constexpr int TGA_RUN_BIT = 0x80;
constexpr size_t TGA_LONGEST_PACKET = 128;

constexpr int PCX_MANUFACTURER = 10;
constexpr int PCX_VERSION = 5;
constexpr int PCX_RUN_LENGTH = 1;
constexpr int PCX_DOTS_PER_INCH = 72;
constexpr size_t PCX_SMALL_PALETTE_SIZE = 48;
constexpr size_t PCX_HEADER_SIZE = 128;
constexpr int PCX_RUN_BITS = 0xC0;
constexpr size_t PCX_LONGEST_RUN = 63;
constexpr int PCX_PALETTE_MARK = 12;

// A view into the image, not a copy, so the image must outlive it.
template <typename Pixel>
std::span<const Pixel> Row(const Image<Pixel>& image, int y) {
    return {&image.At(0, y), static_cast<size_t>(image.width)};
}

// How often the first pixel repeats, up to `limit`.
template <typename Pixel>
size_t RunLength(std::span<const Pixel> pixels, size_t limit) {
    // The span must not be empty, since the first pixel is counted unseen. The result is thus at
    // least 1, which keeps the loops of the callers moving.
    size_t length = 1;
    while (length < pixels.size() && length < limit && pixels[length] == pixels[0])
        length++;
    return length;
}

void PutTgaPixels(ByteWriter& out, std::span<const Rgba> pixels, bool alpha) {
    for (Rgba pixel : pixels) {
        out.U8(pixel.b).U8(pixel.g).U8(pixel.r);
        if (alpha)
            out.U8(pixel.a);
    }
}

void PutTgaPackets(ByteWriter& out, std::span<const Rgba> row, bool alpha) {
    while (!row.empty()) {
        size_t count = RunLength(row, TGA_LONGEST_PACKET);
        const bool repeats = count > 1;
        // A packet of differing pixels grows until the next two are equal, which leaves them to
        // start a run. A B C C C becomes a packet of two, with head byte 1, and a run of three,
        // with head byte 0x82.
        while (!repeats && count < row.size() && count < TGA_LONGEST_PACKET && RunLength(row.subspan(count), 2) == 1)
            count++;
        // The length is stored less one, so that 128 fits in the seven bits below the run bit.
        out.U8(static_cast<int>(count - 1) | (repeats ? TGA_RUN_BIT : 0));
        PutTgaPixels(out, row.first(repeats ? 1 : count), alpha);
        row = row.subspan(count);
    }
}

void PutPcxRuns(ByteWriter& out, ByteSpan row) {
    while (!row.empty()) {
        const size_t count = RunLength(row, PCX_LONGEST_RUN);
        // A byte with both top bits set would be read as a run length, so even a single one needs
        // a run in front: 0xC5 is written as 0xC1 0xC5.
        if (count > 1 || row[0] >= PCX_RUN_BITS)
            out.U8(PCX_RUN_BITS | static_cast<int>(count));
        out.U8(row[0]);
        row = row.subspan(count);
    }
}

Bytes WithoutAlpha(std::span<const Rgba> pixels) {
    ByteWriter out;
    for (Rgba pixel : pixels)
        out.U8(pixel.r).U8(pixel.g).U8(pixel.b);
    return out.bytes;
}

} // namespace

Bytes WritePalette(const Palette& palette) {
    return WithoutAlpha(palette);
}

Bytes WriteLmp(const IndexedImage& image) {
    return ByteWriter().I32(image.width).I32(image.height).Append(image.pixels).bytes;
}

Bytes WriteTga(const RgbaImage& image, TgaOptions options) {
    ByteWriter out;
    out.U8(0).U8(0).U8(options.run_length ? TGA_RUN_LENGTH : TGA_TRUE_COLOR);
    out.Zeros(9); // no colour map, origin 0 0
    // The last byte gives the number of alpha bits and leaves the origin bits clear, which means
    // that rows run from the bottom up; hence the loop counts down.
    out.I16(image.width).I16(image.height).U8(options.alpha ? 32 : 24).U8(options.alpha ? 8 : 0);
    for (int y = image.height - 1; y >= 0; y--) {
        if (options.run_length)
            PutTgaPackets(out, Row(image, y), options.alpha);
        else
            PutTgaPixels(out, Row(image, y), options.alpha);
    }
    return out.bytes;
}

Bytes WritePcx(const IndexedImage& image, const Palette& palette) {
    ByteWriter out;
    out.U8(PCX_MANUFACTURER).U8(PCX_VERSION).U8(PCX_RUN_LENGTH).U8(8);
    // The corners are inclusive, so a picture 320 wide ends at 319.
    out.I16(0).I16(0).I16(image.width - 1).I16(image.height - 1);
    out.I16(PCX_DOTS_PER_INCH).I16(PCX_DOTS_PER_INCH).Zeros(PCX_SMALL_PALETTE_SIZE + 1);
    // The fields so far take 70 bytes, and Align fills the header up to 128, where the pixels must
    // begin.
    out.U8(1).I16(image.width).I16(1).Align(PCX_HEADER_SIZE); // one plane, its bytes a row, in colour
    for (int y = 0; y < image.height; y++)
        PutPcxRuns(out, Row(image, y));
    return out.U8(PCX_PALETTE_MARK).Append(WritePalette(palette)).bytes;
}

Bytes WritePng(const RgbaImage& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;

    // Only an upper bound. The write below replaces it with the true size, to which the file is
    // then cut.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    Bytes file(size);
    if (!png_image_write_to_memory(&png, file.data(), &size, 0, image.pixels.data(), 0, nullptr))
        throw std::runtime_error(std::string("cannot write a PNG: ") + png.message);
    file.resize(size);
    return file;
}

Bytes WriteJpeg(const RgbaImage& image, int quality) {
    // The library ends the program on a size that it cannot write.
    if (image.pixels.empty() || image.width > JPEG_MAX_DIMENSION || image.height > JPEG_MAX_DIMENSION)
        throw std::length_error("a JPEG cannot have this size");

    jpeg_error_mgr errors;
    jpeg_compress_struct jpeg;
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it.
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&jpeg, &buffer, &size);
    jpeg.image_width = static_cast<JDIMENSION>(image.width);
    jpeg.image_height = static_cast<JDIMENSION>(image.height);
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    // The defaults depend on the colour space set above and include a quality, so the chosen
    // quality has to follow them.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, quality, TRUE);

    jpeg_start_compress(&jpeg, TRUE);
    for (int y = 0; y < image.height; y++) {
        // Drops alpha to match the three components declared above. The row must stay alive until
        // its scanline has been written.
        Bytes row = WithoutAlpha(Row(image, y));
        JSAMPROW samples = row.data();
        jpeg_write_scanlines(&jpeg, &samples, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);

    // The library allocated the buffer with malloc and leaves it to the caller. The owner frees it
    // after the copy is made, and also if copying throws.
    const std::unique_ptr<unsigned char, void (*)(void*)> owner(buffer, std::free);
    return Bytes(buffer, buffer + size);
}

} // namespace formats

// Reads PNG images through libpng.
#include "resources/image.h"

#include "resources/readers/damage.h"

#include <png.h>

namespace {

// Decodes a PNG held in memory into RGBA texels. PngReader feeds libpng from a span that shrinks
// as bytes are taken, and libpng writes straight into the rows of the result. Its errors jump back
// into Guard, which throws DamagedData for Image_DecodeOrReport to catch. Information must be read
// before the size check, and the conversions requested before the pixels are read.
constexpr int BIT_DEPTH = 8;
constexpr size_t CHECKED_SIGNATURE_BYTES = 4; // libpng checks the rest of the signature as it reads

class PngReader {
public:
    explicit PngReader(ByteSpan file) : unread(file) {
        // The empty last handler silences libpng's warnings.
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, Fail, [](png_structp, png_const_charp) {});
        info = png_create_info_struct(png);
        // png_create_info_struct returns null for a null png too, so this one check covers both
        // calls.
        if (!info)
            Sys_Fatal("Couldn't start libpng");
        png_set_read_fn(png, this, Feed);
    }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }

    std::optional<TexelImage> Decode(const std::string& name) {
        Guard([&] { png_read_info(png, info); });
        // This is the depth stored in the file, so 16-bit images and palettes of 1, 2 or 4 bits
        // are refused.
        if (png_get_bit_depth(png, info) != BIT_DEPTH) {
            Con_Write("Bad png color depth: %s\n", name.c_str());
            return std::nullopt;
        }
        const int64_t width = png_get_image_width(png, info), height = png_get_image_height(png, info);
        Image_RequireSize(width, height);

        TexelImage image(static_cast<int>(width), static_cast<int>(height));
        std::vector<png_bytep> rows;
        // The row pointers and the image are made outside Guard, since a jump would skip their
        // destructors.
        for (int y = 0; y < image.height; y++)
            rows.push_back(reinterpret_cast<png_bytep>(image.Row(y).data()));
        Guard([&] { ReadAsRgba(rows.data()); });
        return image;
    }

private:
    // The library jumps back here on an error, so `calls` may own nothing.
    template <class Calls>
    void Guard(Calls calls) {
        if (setjmp(png_jmpbuf(png)))
            throw DamagedData(fault.c_str());
        calls();
    }

    void ReadAsRgba(png_bytepp rows) {
        // Turns palette entries into RGB and a transparency chunk into alpha. With the next two
        // requests, each pixel comes out as the four bytes of a Texel, which the row pointers rely
        // on.
        png_set_expand(png);
        png_set_gray_to_rgb(png);
        // Adds an alpha byte only where the image has none.
        png_set_add_alpha(png, OPAQUE_ALPHA, PNG_FILLER_AFTER);
        png_set_interlace_handling(png);
        // Puts the requests above into effect, so they have to come before it.
        png_read_update_info(png, info);
        png_read_image(png, rows);
        // Reads on to the end chunk, so a file cut off after its pixels still counts as damaged.
        png_read_end(png, nullptr);
    }

    [[noreturn]] static void Fail(png_structp library, png_const_charp message) {
        static_cast<PngReader*>(png_get_error_ptr(library))->fault = message;
        png_longjmp(library, 1);
    }

    static void Feed(png_structp library, png_bytep into, size_t count) {
        ByteSpan& rest = static_cast<PngReader*>(png_get_io_ptr(library))->unread;
        // libpng expects the full count, so a short file has to raise an error before the copy.
        if (count > rest.size())
            png_error(library, "data past its end");
        std::copy_n(rest.begin(), count, into);
        rest = rest.subspan(count);
    }

    ByteSpan unread;
    png_structp png = nullptr;
    png_infop info = nullptr;
    FixedString<127> fault;
};

} // namespace

std::optional<TexelImage> Image_ReadPNG(ByteSpan file, const std::string& name) {
    // A file that does not even start as a PNG is passed over without a word.
    if (file.size() < CHECKED_SIGNATURE_BYTES || png_sig_cmp(file.data(), 0, CHECKED_SIGNATURE_BYTES) != 0)
        return std::nullopt;
    return Image_DecodeOrReport(name, [&] { return PngReader(file).Decode(name); });
}

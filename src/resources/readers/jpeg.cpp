// Reads JPEG images through libjpeg.
#include "resources/image.h"

#include "resources/readers/damage.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include <jerror.h>

namespace {

// Decodes a JPEG held in memory into opaque RGBA texels. JpegReader owns the libjpeg state and
// runs the library calls that can fail inside Guard, which turns the library's error jump into a
// DamagedData exception. Image_DecodeOrReport catches that and gives no image. The steps run in a
// fixed order: header, size check, start, then one row at a time.
constexpr int RGB_COMPONENTS = 3;

// The library only warns of these, and makes up the pixels that it lacks.
constexpr int LOST_DATA_WARNINGS[] = {JWRN_JPEG_EOF, JWRN_HIT_MARKER, JWRN_HUFF_BAD_CODE, JWRN_MUST_RESYNC};

class JpegReader {
public:
    // The handlers are set before jpeg_create_decompress, which can fail itself and keeps err and
    // client_data when it clears the struct.
    JpegReader() {
        jpeg.err = jpeg_std_error(&errors);
        jpeg.client_data = this;
        errors.error_exit = Fail;
        errors.emit_message = Warn;
    }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;
    ~JpegReader() { jpeg_destroy_decompress(&jpeg); }

    std::optional<TexelImage> Decode(ByteSpan file, const std::string& name) {
        Guard([&] {
            jpeg_create_decompress(&jpeg);
            jpeg_mem_src(&jpeg, file.data(), file.size());
            jpeg_read_header(&jpeg, TRUE);
        });
        // Checked before decompression starts and before the image is allocated from these
        // numbers.
        Image_RequireSize(jpeg.image_width, jpeg.image_height);
        Guard([&] { jpeg_start_decompress(&jpeg); });
        // Greyscale gives one component and CMYK four, so neither is accepted.
        if (jpeg.output_components != RGB_COMPONENTS) {
            Con_DevWrite("Invalid JPEG Format file %s\n", name.c_str());
            return std::nullopt;
        }

        TexelImage image(static_cast<int>(jpeg.output_width), static_cast<int>(jpeg.output_height));
        // Allocated outside Guard, because a jump would skip its destructor.
        Bytes samples(jpeg.output_width * RGB_COMPONENTS);
        for (int y = 0; y < image.height; y++)
            ReadRow(samples.data(), image.Row(y));
        return image;
    }

private:
    // The library jumps back here on an error, so `calls` may own nothing.
    template <class Calls>
    void Guard(Calls calls) {
        // The jump returns here with a nonzero value. Throwing from this point keeps the exception
        // from passing through the library's C frames.
        if (setjmp(on_error))
            throw DamagedData(fault.data());
        calls();
    }

    void ReadRow(JSAMPROW samples, std::span<Texel> row) {
        // The jump target dies with the Guard call that set it, so a new one is set for each row.
        Guard([&] { jpeg_read_scanlines(&jpeg, &samples, 1); });
        for (Texel& texel : row) {
            texel = {samples[0], samples[1], samples[2], OPAQUE_ALPHA};
            samples += RGB_COMPONENTS;
        }
    }

    [[noreturn]] static void Fail(j_common_ptr library) {
        JpegReader& reader = *static_cast<JpegReader*>(library->client_data);
        library->err->format_message(library, reader.fault.data());
        std::longjmp(reader.on_error, 1);
    }

    // Replaces the library's own message output: the listed warnings become errors, and other
    // messages are dropped.
    static void Warn(j_common_ptr library, int) {
        for (int code : LOST_DATA_WARNINGS) {
            if (library->err->msg_code == code)
                Fail(library);
        }
    }

    jpeg_decompress_struct jpeg{};
    jpeg_error_mgr errors{};
    std::jmp_buf on_error{};
    std::array<char, JMSG_LENGTH_MAX> fault{};
};

} // namespace

std::optional<TexelImage> Image_ReadJPEG(ByteSpan file, const std::string& name) {
    return Image_DecodeOrReport(name, [&] { return JpegReader().Decode(file, name); });
}

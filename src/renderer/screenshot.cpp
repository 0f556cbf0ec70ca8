// Screenshots as TGA and PNG files.
#include "renderer/screenshot.h"

#include "core/command_buffer.h"
#include "core/console.h"
#include "core/files/file_system.h"
#include "core/text.h"
#include "platform/batch.h"
#include "renderer/video.h"

#include <GL/gl.h>
#include <png.h>

#include <utility>

namespace {

// Takes screenshots in two stages. A command queues a format and holds back the commands after it;
// SCR_TakeRequestedScreenshots later empties the queue, and for each entry finds a free name,
// reads the window, encodes the picture in memory and writes the file. A step that fails leaves an
// empty optional, which ends in the format's own failure message.
constexpr int MAX_SCREENSHOTS = 1000;
constexpr int BYTES_PER_PIXEL = 3;
constexpr const char* FOLDER = "shots/";

// RGB, bottom row first.
struct Capture {
    int width, height;
    Bytes pixels;
};

// How to write one kind of file. An encoder returns nothing when it fails.
struct FileFormat {
    const char* extension;
    std::optional<Bytes> (*encode)(const Capture&);
    const char* failure;
};

std::vector<FileFormat> requests;

Capture CaptureWindow() {
    const DrawableRect rect = GL_BeginFrame();
    Capture capture{rect.width, rect.height, Bytes(static_cast<size_t>(rect.width * rect.height) * BYTES_PER_PIXEL)};
    Batch_Flush();
    // The buffer holds rows without padding, but GL pads them to 4 bytes by default. A row 5
    // pixels wide has 15 bytes and would take 16, which would run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_RGB, GL_UNSIGNED_BYTE, capture.pixels.data());
    return capture;
}

std::optional<Bytes> EncodeTga(const Capture& capture) {
    constexpr size_t HEADER_SIZE = 18, TYPE_AT = 2, WIDTH_AT = 12, HEIGHT_AT = 14, DEPTH_AT = 16;
    constexpr uint8_t UNCOMPRESSED_TRUE_COLOR = 2;
    Bytes file(HEADER_SIZE + capture.pixels.size());
    const auto put_short = [&](size_t at, int value) {
        // TGA stores the low byte first: 640 becomes 128, 2.
        file[at] = static_cast<uint8_t>(value);
        file[at + 1] = static_cast<uint8_t>(value >> 8);
    };
    file[TYPE_AT] = UNCOMPRESSED_TRUE_COLOR;
    put_short(WIDTH_AT, capture.width);
    put_short(HEIGHT_AT, capture.height);
    file[DEPTH_AT] = BYTES_PER_PIXEL * 8;
    // TGA wants blue first, so the three bytes of each pixel are reversed. The rows stay as they
    // are, since this header also means bottom row first.
    for (size_t i = 0; i < capture.pixels.size(); i += BYTES_PER_PIXEL)
        std::reverse_copy(&capture.pixels[i], &capture.pixels[i] + BYTES_PER_PIXEL, &file[HEADER_SIZE + i]);
    return file;
}

std::optional<Bytes> EncodePng(const Capture& capture) {
    png_image image{.version = PNG_IMAGE_VERSION,
                    .width = static_cast<png_uint_32>(capture.width),
                    .height = static_cast<png_uint_32>(capture.height),
                    .format = PNG_FORMAT_RGB};
    Bytes file(PNG_IMAGE_PNG_SIZE_MAX(image));
    png_alloc_size_t size = file.size();
    // A negative stride tells libpng that the bottom row comes first in memory; at 640 pixels it
    // is -1920.
    const int bottom_up_stride = -capture.width * BYTES_PER_PIXEL;
    if (!png_image_write_to_memory(&image, file.data(), &size, 0, capture.pixels.data(), bottom_up_stride, nullptr))
        return std::nullopt;
    // The buffer was sized for the worst case, and libpng has set size to the bytes it really
    // wrote.
    file.resize(size);
    return file;
}

std::optional<std::string> FreeName(const char* extension) {
    // Tries 000 to 999 and takes the first gap, so the number of a deleted file is used again.
    for (int number = 0; number < MAX_SCREENSHOTS; number++) {
        const std::string name = Com_Format("brisomel_%03d.%s", number, extension);
        if (const auto path = COM_GamePath(FOLDER + name); path && !Sys_CanOpen(*path))
            return name;
    }
    return std::nullopt;
}

void TakeScreenshot(const FileFormat& format) {
    const auto name = FreeName(format.extension);
    // Without a free name the window is not read at all.
    const auto file = name ? format.encode(CaptureWindow()) : std::nullopt;
    if (file && COM_WriteFile(FOLDER + *name, *file, Folders::Create))
        Con_Write("Wrote %s\n", name->c_str());
    else
        Con_Write("%s\n", format.failure);
}

// The commands that follow must not change the picture, or quit, before it is taken.
void Request(const FileFormat& format) {
    requests.push_back(format);
    Cbuf_WaitCommand();
}

} // namespace

void SCR_ScreenShot_f() {
    Request({"tga", EncodeTga, "SCR_ScreenShot_f: Couldn't create a TGA file"});
}

void SCR_ScreenShotPNG_f() {
    Request({"png", EncodePng, "SCR_ScreenShotPNG_f: Couldn't create a PNG file"});
}

void SCR_TakeRequestedScreenshots() {
    // The queue is emptied before the work starts, so each request is served once.
    for (const FileFormat& format : std::exchange(requests, {}))
        TakeScreenshot(format);
}

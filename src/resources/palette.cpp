// Loads the palette and builds its table.
#include "resources/palette.h"

#include "core/args.h"
#include "core/error.h"
#include "core/files/file_system.h"
#include "core/numbers.h"

#include <cmath>

// Reads the palette bytes, bends them by a gamma exponent and expands them into the RGBA table.
// Gamma rewrites the bytes in place, so it must run before the table is built from them, and a
// second run would bend them again.
void Host_LoadPaletteFile() {
    std::optional<FileStream> file = COM_FindFile("gfx/palette.lmp");
    if (!file || file->Read(host_palette_data) != host_palette_data.size())
        Sys_Fatal("Couldn't load gfx/palette.lmp");
}

void VID_ApplyGammaToPalette(PaletteBytes& palette) {
    const double gamma_exponent = Com_DecimalReal(COM_ArgAfter("-gamma").value_or("1"));
    // Level 255 gives 256 for any exponent, which would not fit a byte without the clamp.
    for (uint8_t& level : palette)
        level = static_cast<uint8_t>(Com_Clamp(256 * std::pow((level + 1) / 256.0, gamma_exponent), 0.0, 255.0));
}

void VID_LoadPalette(const PaletteBytes& palette) {
    for (size_t i = 0; i < vid_palette_rgba.size(); i++)
        vid_palette_rgba[i] = {palette[3 * i], palette[3 * i + 1], palette[3 * i + 2], OPAQUE_ALPHA};
    // The loop made this entry opaque, so it is cleared afterwards.
    vid_palette_rgba[TRANSPARENT_PALETTE_INDEX] = {};
}

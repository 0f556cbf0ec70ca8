// How the image readers give up on a file.
#pragma once

#include "core/byte_reader.h"
#include "core/console.h"
#include "resources/pixels.h"

#include <optional>

// Runs a decoder, and turns the damage that it finds into a console line and no image.
template <class Decoder>
std::optional<TexelImage> Image_DecodeOrReport(const std::string& name, Decoder decode) {
    try {
        return decode();
    } catch (const DamagedData& damage) {
        Con_Write("%s is damaged: %s\n", name.c_str(), damage.what());
        return std::nullopt;
    }
}

// PCM sound files.
#pragma once

#include "core/bytes.h"

#include <optional>

namespace formats {

struct Wav {
    std::vector<int16_t> samples; // channels interleaved; an 8-bit file keeps their high bytes
    int rate = 22050;
    int bits = 16;
    int channels = 1;
    std::optional<int> loop_start;  // in samples of one channel
    std::optional<int> loop_length; // without it a loop runs to the end
};

Bytes WriteWav(const Wav& sound);

} // namespace formats

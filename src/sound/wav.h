// WAV files of 8- or 16-bit PCM.
#pragma once

#include "core/files/file_stream.h"

struct WavInfo {
    FileStream data;
    int rate = 0;
    int width = 0; // bytes a sample
    int channels = 0;
    int frames = 0;      // all inside `data`
    int loop_start = -1; // a frame before the end, or -1

    // Sample `index` of bytes read from `data`, on the 16-bit scale.
    int SampleAt(ByteSpan bytes, size_t index) const {
        return width == 1 ? (bytes[index] - 128) * 256
                          : static_cast<int16_t>(bytes[2 * index] | bytes[2 * index + 1] << 8);
    }
};

// A file that cannot be played gives a console line, no frames, and the other fields as far as they were read.
WavInfo WAV_ReadInfo(const char* name, const FileStream& file);

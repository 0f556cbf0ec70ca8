// Writes a RIFF WAVE file, with its loop as a cue point and a marked region.
#include "formats/wav.h"

#include "formats/byte_writer.h"

namespace formats {

namespace {

// Builds the file from nested chunks, each an id, a size and a body. WriteWav gathers the format,
// the samples and the optional loop chunks in one body and wraps that as the outermost chunk, so
// each size is known when it is written.
constexpr int FORMAT_PCM = 1;
constexpr int CUE_ID = 1;
constexpr int UNSIGNED_SILENCE = 128;

Bytes Chunk(std::string_view id, const ByteWriter& body) {
    // The size leaves out the pad byte of an odd body, as RIFF asks, but an outer chunk counts the
    // padding inside it.
    return ByteWriter().Text(id).I32(body.Size()).Append(body.bytes).Align(2).bytes;
}

Bytes FormatChunk(const Wav& sound) {
    const int frame_size = sound.channels * sound.bits / 8;
    ByteWriter body;
    body.I16(FORMAT_PCM).I16(sound.channels).I32(sound.rate).I32(sound.rate * frame_size);
    return Chunk("fmt ", body.I16(frame_size).I16(sound.bits));
}

Bytes DataChunk(const Wav& sound) {
    ByteWriter body;
    for (int16_t sample : sound.samples) {
        // 8-bit WAVE data is unsigned, so the high byte moves up by 128: -32768 gives 0, and
        // silence 128.
        if (sound.bits == 8)
            body.U8((sample >> 8) + UNSIGNED_SILENCE);
        else
            body.I16(sample);
    }
    return Chunk("data", body);
}

Bytes CueChunk(int start) {
    return Chunk("cue ", ByteWriter().I32(1).I32(CUE_ID).I32(start).Text("data").I32(0).I32(0).I32(start));
}

// Tied to the cue point by its id, so a length has meaning only together with a loop start.
Bytes RegionChunk(int length) {
    const Bytes region = Chunk("ltxt", ByteWriter().I32(CUE_ID).I32(length).Text("mark").Zeros(8));
    return Chunk("LIST", ByteWriter().Text("adtl").Append(region));
}

} // namespace

Bytes WriteWav(const Wav& sound) {
    ByteWriter body;
    body.Text("WAVE").Append(FormatChunk(sound)).Append(DataChunk(sound));
    if (sound.loop_start)
        body.Append(CueChunk(*sound.loop_start));
    if (sound.loop_length)
        body.Append(RegionChunk(*sound.loop_length));
    return Chunk("RIFF", body);
}

} // namespace formats

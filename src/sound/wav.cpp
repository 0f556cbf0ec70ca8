// WAV files.
#include "sound/wav.h"

#include "core/byte_reader.h"
#include "core/console.h"
#include "platform/audio.h"

namespace {

// Finds the format, the sample data and the loop of a WAV file by walking its chunks, and leaves
// the samples themselves to be read by the caller through WavInfo::data. Parse checks the format
// before it divides by its values, and sets the frame count before ReadLoop, which may shorten it.
// Unsuitable files are reported on the console; damaged ones throw, and WAV_ReadInfo turns that
// into a message and zero frames.
constexpr int CHUNK_HEADER_SIZE = 8, RIFF_HEADER_SIZE = 12;
constexpr int FORMAT_PCM = 1;

// Within the data of their chunks.
constexpr int FORMAT_SIZE = 16, CUE_LOOP_START = 24, LIST_LOOP_LENGTH = 16, LIST_MARK = 20;

// The data of the next chunk of that kind; `file` stands after it afterwards.
std::optional<FileStream> WAV_NextChunk(FileStream& file, std::string_view id) {
    while (file.Remaining() >= CHUNK_HEADER_SIZE) {
        const Bytes header_bytes = file.Read(CHUNK_HEADER_SIZE);
        ByteReader header(header_bytes);
        const bool wanted = AsText(header.Take(4)) == id;
        const int64_t length = header.I32(), start = file.Size() - file.Remaining();
        std::optional<FileStream> data = file.Section(start, length);
        // Only a wanted chunk makes this an error; an overlong chunk of another kind just ends the
        // search.
        Require(data || !wanted, "a chunk reaches past its end");
        if (!data)
            break;
        // Chunks are padded to an even length: with data at 20 and length 5, the next header is at
        // 26.
        file.Seek(start + length + length % 2);
        if (wanted)
            return data;
    }
    return std::nullopt;
}

// Takes the stream by value, so the caller's position stays put and `fmt ` and `data` may come in
// either order.
std::optional<FileStream> WAV_SeekChunk(FileStream chunks, std::string_view id) {
    return WAV_NextChunk(chunks, id);
}

// The first cue point starts the loop, and a marked list after it ends the sound. False when that is past the data.
bool ReadLoop(FileStream chunks, WavInfo& info) {
    std::optional<FileStream> cue = WAV_NextChunk(chunks, "cue ");
    if (!cue || cue->Size() < CUE_LOOP_START + 4)
        return true;
    const int start = ByteReader(cue->Read(CUE_LOOP_START + 4)).At(CUE_LOOP_START).I32();

    std::optional<FileStream> list = WAV_NextChunk(chunks, "LIST");
    if (const Bytes head = list ? list->Read(LIST_MARK + 4) : Bytes();
        head.size() == LIST_MARK + 4 && AsText(head).ends_with("mark")) {
        // In 64 bits, so that adding the start cannot overflow.
        const int64_t length = ByteReader(head).At(LIST_LOOP_LENGTH).I32();
        if (start < 0 || length < 0 || start + length > info.frames)
            return false;
        // With 10000 frames, start 2000 and length 5000, the sound ends at 7000 and loops from
        // 2000. If both are zero, the full length stays.
        if (start + length > 0)
            info.frames = static_cast<int>(start + length);
    }
    // A start at or past the end means no loop, as when a marked length of 0 cuts the sound off
    // right at its start.
    info.loop_start = start >= 0 && start < info.frames ? start : -1;
    return true;
}

void Parse(const char* name, FileStream chunks, WavInfo& info) {
    const Bytes riff = chunks.Read(RIFF_HEADER_SIZE);
    if (riff.size() < RIFF_HEADER_SIZE || !AsText(riff).starts_with("RIFF") || !AsText(riff).ends_with("WAVE"))
        return Con_Write("Missing RIFF/WAVE chunks\n");
    std::optional<FileStream> format_chunk = WAV_SeekChunk(chunks, "fmt ");
    if (!format_chunk)
        return Con_Write("Missing fmt chunk\n");

    const Bytes format_bytes = format_chunk->Read(FORMAT_SIZE);
    ByteReader format(format_bytes);
    if (format.I16() != FORMAT_PCM)
        return Con_Write("Microsoft PCM format only\n");
    info.channels = format.I16();
    info.rate = format.I32();
    format.Skip(6); // bytes a second, and a frame
    info.width = format.I16() / 8;
    // Also keeps zeros out of later divisions. More than one channel passes here; S_CacheSound
    // turns those sounds away.
    Require(info.channels > 0 && info.rate >= MIN_SAMPLE_RATE && info.rate <= MAX_SAMPLE_RATE &&
                (info.width == 1 || info.width == 2),
            "unsupported rate, width or channel count");

    const std::optional<FileStream> data = WAV_SeekChunk(chunks, "data");
    if (!data)
        return Con_Write("Missing data chunk\n");
    info.data = *data;
    // An incomplete last frame is dropped: 7 bytes of 16-bit mono give 3 frames.
    info.frames = static_cast<int>(data->Size() / info.width / info.channels);
    if (!ReadLoop(chunks, info)) {
        Con_Write("Sound %s has a bad loop length\n", name);
        info.frames = 0;
    }
}

} // namespace

WavInfo WAV_ReadInfo(const char* name, const FileStream& file) {
    WavInfo info{file};
    try {
        Parse(name, file, info);
    } catch (const DamagedData& damage) {
        Con_Write("Sound %s is damaged: %s\n", name, damage.what());
        // Damage in the loop chunks is found after the frame count was set, so it has to be
        // cleared.
        info.frames = 0;
    }
    return info;
}

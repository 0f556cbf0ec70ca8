// The registered sounds, and loading their samples.
#include "sound/registry.h"

#include "core/console.h"
#include "core/error.h"
#include "core/files/file_system.h"
#include "core/name_map.h"
#include "sound/output.h"
#include "sound/sound.h"
#include "sound/wav.h"

#include <deque>

namespace {

// Turns sound names into lasting table entries and, when their samples are wanted, into mono
// samples at the device's rate. An entry holds only a cache handle, and the cache may drop the
// samples behind it, so users call S_CacheSound again instead of keeping its pointer. A miss there
// reads the WAV file and hands it to Convert, which needs an opened device because it divides by
// sound_dma.speed.
constexpr size_t MAX_SFX = 4096, MAX_SOUND_NAME = 254;

// A deque leaves its elements in place when it grows at the end, so the pointers in sounds_by_name
// and those handed to callers stay valid.
std::deque<sfx_t> sfx_table;
NameMap<sfx_t*> sounds_by_name;

// The names come from servers, so these errors only end the connection.
sfx_t& S_FindName(std::string_view name) {
    if (const auto found = sounds_by_name.find(name); found != sounds_by_name.end())
        return *found->second;
    const std::string key(name);
    if (name.size() > MAX_SOUND_NAME)
        Host_Error("Sound name too long: %s", key.c_str());
    if (sfx_table.size() == MAX_SFX)
        Host_Error("S_FindName: out of sfx_t");
    return *(sounds_by_name[key] = &sfx_table.emplace_back(sfx_t{key}));
}

// Takes the nearest earlier sample, walking the source in 8.8 fixed point.
void S_ConvertSamples(const WavInfo& wav, ByteSpan source, float step, CachedSound& sound) {
    // At 11025 Hz on a 22050 Hz device, step is 0.5 and the increment 128, so outputs 0 and 1 take
    // sample 0, and outputs 2 and 3 take sample 1.
    const auto increment = static_cast<int64_t>(step * 256);
    for (int i = 0; i < sound.length; i++) {
        const int sample = wav.SampleAt(source, std::min<int64_t>(i * increment >> 8, wav.frames - 1));
        if (sound.width == 2)
            sound.Samples<int16_t>()[i] = static_cast<int16_t>(sample);
        else
            sound.Samples<int8_t>()[i] = static_cast<int8_t>(sample >> 8);
    }
}

CachedSound* Convert(WavInfo& wav, CacheHandle& handle) {
    const float step = static_cast<float>(wav.rate) / static_cast<float>(sound_dma.speed);
    const auto at_output_rate = [&](int frame) { return static_cast<int64_t>(frame / double{step}); };
    const int64_t length = at_output_rate(wav.frames);
    const int width = loadas8bit.IsOn() ? 1 : wav.width;
    const int64_t size = int64_t{sizeof(CachedSound)} + length * width;
    if (length == 0 || !Cache_CanHold(size))
        return nullptr;
    // Reading comes before Cache_Alloc, so a short file fails without leaving a block of unfilled
    // samples in the handle.
    const Bytes source = wav.data.Read(int64_t{wav.frames} * wav.width);
    if (std::ssize(source) / wav.width < wav.frames)
        return nullptr;

    // Rounding down can put a late loop start at the length itself: with step 4, 9 frames become 2
    // and start 8 becomes 2, which is cut to 1.
    const int64_t loop_start = wav.loop_start < 0 ? -1 : std::min(at_output_rate(wav.loop_start), length - 1);
    auto* sound =
        new (Cache_Alloc(handle, size)) CachedSound{static_cast<int>(length), static_cast<int>(loop_start), width};
    S_ConvertSamples(wav, source, step, *sound);
    return sound;
}

} // namespace

CachedSound* S_CacheSound(sfx_t& sound) {
    if (void* resident = Cache_Touch(sound.cache))
        return static_cast<CachedSound*>(resident);

    const std::string path = "sound/" + sound.name;
    CachedSound* samples = nullptr;
    if (const std::optional<FileStream> file = COM_FindFile(path)) {
        WavInfo wav = WAV_ReadInfo(sound.name.c_str(), *file);
        if (wav.channels != 1) {
            Con_Write("%s is a stereo sample\n", sound.name.c_str());
            return nullptr;
        }
        samples = wav.frames > 0 ? Convert(wav, sound.cache) : nullptr;
    }
    if (!samples)
        Con_Write("Couldn't load %s\n", path.c_str());
    return samples;
}

sfx_t* S_RegisterSound(std::string_view name) {
    if (!S_IsStarted() || nosound.IsOn())
        return nullptr;
    sfx_t& sound = S_FindName(name);
    if (precache.IsOn())
        S_CacheSound(sound);
    // The entry is returned even if loading failed; playing it tries the file again.
    return &sound;
}

// Loads nothing, but an unknown name gets a table entry.
void S_KeepCached(std::string_view name) {
    if (S_IsStarted())
        Cache_Touch(S_FindName(name).cache);
}

void S_SoundListCommand() {
    int total = 0;
    for (sfx_t& sound : sfx_table) {
        if (const auto* samples = static_cast<CachedSound*>(Cache_Touch(sound.cache))) {
            const int size = samples->length * samples->width;
            Con_Write("%c(%2db) %6i : %s\n", samples->loop_start >= 0 ? 'L' : ' ', samples->width * 8, size,
                      sound.name.c_str());
            total += size;
        }
    }
    Con_Write("Total resident: %i\n", total);
}

// The mixer.
#include "sound/mixer.h"

#include "core/numbers.h"
#include "sound/cd_drive.h"
#include "sound/output.h"
#include "sound/sound.h"

#include <algorithm>

namespace {

// Mixes in chunks of at most PAINT_FRAMES: S_MixChannels clears the two paint arrays, lets each
// audible channel add its samples, reads as much music from the CD drive, and has
// S_TransferPaintBuffer write the sum into the ring. `sound_painted_time` is the time of the
// chunk's first frame throughout, so it moves on only after the transfer. S_MixAhead decides how
// far to mix and then feeds the device.
constexpr int PAINT_FRAMES = 2048;
constexpr int VOLUME_BITS = 8; // volumes are fixed-point numbers

// Each side has its own array, and they are painted in runs of a fixed length, so that the compiler can vectorise.
using PaintSide = std::array<int32_t, PAINT_FRAMES>;
PaintSide paint_left, paint_right;

// Adds to what the side already holds. A count of 40 takes two runs of 16 and then 8 single steps.
template <int Shift, class Sample>
void Paint(int32_t* __restrict side, const Sample* __restrict samples, int count, int volume) {
    constexpr int RUN = 16;
    int done = 0;
    for (; done + RUN <= count; done += RUN)
        for (int i = 0; i < RUN; i++)
            side[done + i] += samples[done + i] * volume >> Shift;
    for (; done < count; done++)
        side[done] += samples[done] * volume >> Shift;
}

// The volume of an 8-bit sound has 32 steps, and goes no higher than as recorded.
int CoarseVolume(int volume) {
    constexpr int STEP = 8;
    // 255 becomes 248 and 100 becomes 96; anything below 8 is silent.
    return std::min(volume, FULL_VOLUME) / STEP * STEP;
}

void S_MixChannel8(const SoundChannel& channel, CachedSound& sound, int count, int offset) {
    const int8_t* samples = sound.Samples<int8_t>() + channel.position;
    // Needs no shift: an 8-bit sample times its volume is already on the 16-bit scale, as 127 *
    // 248 = 31496.
    Paint<0>(&paint_left[offset], samples, count, CoarseVolume(channel.left_volume));
    Paint<0>(&paint_right[offset], samples, count, CoarseVolume(channel.right_volume));
}

void S_MixChannel16(const SoundChannel& channel, CachedSound& sound, int count, int offset) {
    const int16_t* samples = sound.Samples<int16_t>() + channel.position;
    Paint<VOLUME_BITS>(&paint_left[offset], samples, count, channel.left_volume);
    Paint<VOLUME_BITS>(&paint_right[offset], samples, count, channel.right_volume);
}

void MixChannel(SoundChannel& channel, CachedSound& sound, int frames) {
    for (int offset = 0; offset < frames;) {
        // The file may have become shorter while its samples were out of the cache.
        const int64_t remaining =
            std::min<int64_t>(channel.end - sound_painted_time - offset, sound.length - channel.position);
        // What remains is negative when the end time has already passed; nothing is painted then,
        // and the sound loops or ends below.
        const int count = static_cast<int>(std::clamp<int64_t>(remaining, 0, frames - offset));
        if (count > 0)
            (sound.width == 1 ? S_MixChannel8 : S_MixChannel16)(channel, sound, count, offset);
        channel.position += count;
        offset += count;
        // The chunk is full and the sound goes on in the next one.
        if (count < remaining)
            return;
        if (sound.loop_start < 0) {
            channel.sfx = nullptr;
            return;
        }
        channel.position = sound.loop_start;
        // At paint time 1000 with 500 frames done, a sound of 1100 samples looping from 100 gets
        // the end 1000 + 500 + 1000 = 2500, and the rest of the chunk is filled from sample 100.
        channel.end = sound_painted_time + offset + sound.length - sound.loop_start;
    }
}

// The music has no volume but its own.
void S_TransferPaintBuffer(std::span<const AudioFrame> music) {
    // 64 bits wide, since a loud painted sum times the volume can exceed 32. A sound_volume of 0.7
    // gives 179.
    const int64_t volume = Com_TruncateToInt(sound_volume.value * (1 << VOLUME_BITS));
    const auto output = [&](int32_t painted, int16_t music_sample) {
        const int64_t sum = (painted * volume >> VOLUME_BITS) + music_sample;
        return static_cast<int16_t>(std::clamp<int64_t>(sum, INT16_MIN, INT16_MAX));
    };
    const AudioLock lock;
    for (size_t i = 0; i < music.size(); i++)
        sound_dma.ring[(sound_painted_time + i) % sound_dma.ring.size()] = {output(paint_left[i], music[i].left),
                                                                            output(paint_right[i], music[i].right)};
}

} // namespace

void S_MixChannels(int64_t end_time) {
    while (sound_painted_time < end_time) {
        const int frames = static_cast<int>(std::min<int64_t>(end_time - sound_painted_time, PAINT_FRAMES));
        std::fill_n(paint_left.begin(), frames, 0);
        std::fill_n(paint_right.begin(), frames, 0);
        // Channels that cannot be heard are neither painted nor moved on here.
        for (SoundChannel& channel : S_ChannelsInUse())
            if (CachedSound* sound = channel.IsAudible() ? S_CacheSound(*channel.sfx) : nullptr)
                MixChannel(channel, *sound, frames);

        static std::array<AudioFrame, PAINT_FRAMES> music;
        CdDrive_Read(std::span(music).first(frames), sound_dma.speed);
        S_TransferPaintBuffer(std::span(music).first(frames));
        sound_painted_time += frames;
    }
}

void S_MixAhead() {
    if (!S_IsMixing())
        return;
    const int64_t sound_time = SNDDMA_ReadPosition();
    // If the device has overtaken the mixer, the missed frames are skipped, as painting them would
    // come too late.
    sound_painted_time = std::max(sound_painted_time, sound_time);
    const int ahead = Com_TruncateToInt(static_cast<float>(sound_dma.speed) * snd_mixahead.value);
    // At a speed of 22050 and the default 0.1, this is 2205 frames ahead. More than a whole ring
    // would overwrite frames not yet played.
    S_MixChannels(sound_time + std::min<int64_t>(ahead, sound_dma.ring.size()));
    SNDDMA_QueueBlocks();
}

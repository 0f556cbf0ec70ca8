// The audio device, on SDL.
#include "platform/audio.h"

#include <atomic>
#include <utility>

#include <SDL.h>

namespace {

// Opens one SDL device in either of two modes that share Open: with a callback that pulls frames
// from a ring owned by the caller, or with no callback, so that SDL plays from its own queue. In
// ring mode PlayFromRing runs on SDL's thread, blanks each frame it takes and advances
// frames_played, which callers read to learn how far playback has got. The device number is 0
// while nothing is open, and AudioLock and Audio_Close do nothing then.
constexpr int DEVICE_BUFFER_FRAMES = 256;

SDL_AudioDeviceID device = 0;
std::span<AudioFrame> played_ring;
std::atomic<int64_t> frames_played = 0;

void PlayFromRing(void*, Uint8* stream, int length) {
    // The count is never wrapped, only the index is: with a ring of 4096 frames, position 5000
    // reads frame 904.
    int64_t position = frames_played;
    for (AudioFrame& frame : std::span(reinterpret_cast<AudioFrame*>(stream), length / sizeof(AudioFrame)))
        frame = std::exchange(played_ring[position++ % played_ring.size()], {});
    frames_played = position;
}

// SDL converts to whatever the hardware wants.
bool Open(int rate, SDL_AudioCallback callback) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    const SDL_AudioSpec format{
        .freq = rate, .format = AUDIO_S16SYS, .channels = 2, .samples = DEVICE_BUFFER_FRAMES, .callback = callback};
    device = SDL_OpenAudioDevice(nullptr, false, &format, nullptr, 0);
    if (device)
        SDL_PauseAudioDevice(device, false);
    else
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return device != 0;
}

} // namespace

bool Audio_OpenRing(int rate, std::span<AudioFrame> ring) {
    // Both are set before Open, since the callback may run as soon as the device is unpaused. The
    // ring must not be empty and must outlive the device.
    played_ring = ring;
    frames_played = 0;
    return Open(rate, PlayFromRing);
}

int64_t Audio_FramesPlayed() {
    return frames_played;
}

AudioLock::AudioLock() {
    if (device)
        SDL_LockAudioDevice(device);
}

AudioLock::~AudioLock() {
    if (device)
        SDL_UnlockAudioDevice(device);
}

bool Audio_OpenQueue(int rate) {
    return Open(rate, nullptr);
}

bool Audio_QueueBlock(std::span<const AudioFrame> block) {
    return SDL_QueueAudio(device, block.data(), static_cast<Uint32>(block.size_bytes())) == 0;
}

int Audio_FramesQueued() {
    return static_cast<int>(SDL_GetQueuedAudioSize(device) / sizeof(AudioFrame));
}

void Audio_ClearQueue() {
    SDL_ClearQueuedAudio(device);
}

void Audio_Close() {
    if (!device)
        return;
    // Zeroing the number makes a second close do nothing, so the subsystem is released once for
    // each successful Open.
    SDL_CloseAudioDevice(std::exchange(device, 0));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

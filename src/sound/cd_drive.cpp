// The CD drive.
#include "sound/cd_drive.h"

#include "core/files/file_system.h"
#include "core/text.h"
#include "sound/wav.h"

#include <utility>

namespace {

// Plays WAV files as the tracks of a disc, one `playback` at a time. CdDrive_Play opens the file;
// after that the track moves on only as CdDrive_Read or CdDrive_Skip is called, and passing its
// last frame ends it. Endings go through End, which leaves a notice for CdDrive_TakeNotification
// to hand out once. A deliberate stop leaves None, and so wipes a notice not yet taken.
constexpr int MAX_TRACK = 99;
constexpr int MAX_TRACK_CHANNELS = 2;
constexpr size_t WINDOW_SIZE = 16384;

// A track is read through a window, since it may be far larger than the engine's memory.
struct Playback {
    WavInfo wav;
    double position = 0; // in frames of the track
    bool paused = false;
    int window_start = 0, window_frames = 0;
};

std::optional<Playback> playback;
std::array<uint8_t, WINDOW_SIZE> window;
bool door_open = false;
CdNotification notification = CdNotification::None;

std::string TrackPath(int track) {
    return *COM_GamePath(Com_Format("cd/track%02i.wav", track));
}

void End(CdNotification how) {
    playback.reset();
    notification = how;
}

// Makes the window hold a frame and the one after it, as far as the track has them.
bool MoveWindowTo(int frame) {
    Playback& track = *playback;
    const int last = std::min(frame + 1, track.wav.frames - 1);
    // A new playback has an empty window, so its first frame loads it. The position only grows, so
    // the lower edge needs no check. In 16-bit stereo a frame is 4 bytes and the window holds
    // 4096: at frame 4095 the neighbour 4096 is missing, and the window is reloaded from 4095.
    if (last >= track.window_start + track.window_frames) {
        const int frame_size = track.wav.width * track.wav.channels;
        track.wav.data.Seek(int64_t{frame} * frame_size);
        track.window_start = frame;
        track.window_frames = static_cast<int>(track.wav.data.Read(window)) / frame_size;
    }
    // Still false when the read came up short, as with a file cut off early; CdDrive_Read then
    // ends the track as failed.
    return last < track.window_start + track.window_frames;
}

int16_t Interpolate(const Playback& track, int channel) {
    const int frame = static_cast<int>(track.position);
    const auto sample = [&](int at) {
        return track.wav.SampleAt(window, (at - track.window_start) * track.wav.channels + channel);
    };
    // The last frame has no neighbour and is blended with itself. At position 10.25, between
    // samples 100 and 200, the result is 125.
    const int from = sample(frame), to = sample(std::min(frame + 1, track.wav.frames - 1));
    return static_cast<int16_t>(from + (to - from) * (track.position - frame));
}

} // namespace

bool CdDrive_IsReady() {
    return !door_open && !Sys_ListDirectory(*COM_GamePath("cd")).empty();
}

int CdDrive_TrackCount() {
    // Searches downwards, so gaps are counted in: with only tracks 2 and 5 present the result is
    // 5.
    int count = CdDrive_IsReady() ? MAX_TRACK : 0;
    while (count > 0 && !CdDrive_IsAudioTrack(count))
        count--;
    return count;
}

bool CdDrive_IsAudioTrack(int track) {
    return Sys_CanOpen(TrackPath(track));
}

bool CdDrive_Play(int track) {
    CdDrive_Stop();
    const std::string path = TrackPath(track);
    const std::optional<FileStream> file = FileStream::Open(path);
    if (!file)
        return false;
    const WavInfo wav = WAV_ReadInfo(path.c_str(), *file);
    if (wav.frames > 0 && wav.channels <= MAX_TRACK_CHANNELS)
        playback = {wav};
    return playback.has_value();
}

void CdDrive_Stop() {
    End(CdNotification::None);
}

void CdDrive_SetPaused(bool paused) {
    if (playback)
        playback->paused = paused;
}

void CdDrive_SetDoorOpen(bool open) {
    door_open = open;
    if (open)
        CdDrive_Stop();
}

void CdDrive_Read(std::span<AudioFrame> frames, int rate) {
    for (AudioFrame& frame : frames) {
        if (playback && !MoveWindowTo(static_cast<int>(playback->position)))
            End(CdNotification::Failed);
        const bool playing = playback && !playback->paused;
        // In a mono track the last channel is also channel 0, so both sides get the same sample.
        frame = playing ? AudioFrame{Interpolate(*playback, 0), Interpolate(*playback, playback->wav.channels - 1)}
                        : AudioFrame{};
        // At a rate of 22050, a 44100 Hz track moves on 2 frames here and an 11025 Hz one half a
        // frame. If this ends the track, the rest of the span is silence.
        CdDrive_Skip(1.0 / rate);
    }
}

void CdDrive_Skip(double seconds) {
    if (!playback || playback->paused)
        return;
    playback->position += seconds * playback->wav.rate;
    if (playback->position >= playback->wav.frames)
        End(CdNotification::Finished);
}

CdNotification CdDrive_TakeNotification() {
    return std::exchange(notification, CdNotification::None);
}

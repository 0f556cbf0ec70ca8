// The audio device: 16-bit stereo, fed in one of two ways. One device is open at a time.
#pragma once

#include <cstdint>
#include <span>

constexpr int MIN_SAMPLE_RATE = 1000, MAX_SAMPLE_RATE = 192000;

struct AudioFrame {
    int16_t left = 0, right = 0;
};

// The device plays round and round the ring on a thread of its own, and leaves silence behind it.
bool Audio_OpenRing(int rate, std::span<AudioFrame> ring);
int64_t Audio_FramesPlayed();

// Holds the device's thread off the ring.
struct AudioLock {
    AudioLock();
    ~AudioLock();
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;
};

// The device plays the blocks that it is given, in order.
bool Audio_OpenQueue(int rate);
bool Audio_QueueBlock(std::span<const AudioFrame> block);
int Audio_FramesQueued();
void Audio_ClearQueue();

void Audio_Close();

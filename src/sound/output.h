// The ring that the mixer writes into, and the device that plays it.
#pragma once

#include "platform/audio.h"

#include <array>

enum class OutputKind { None, Simulated, Ring, Blocks };

constexpr int RING_FRAMES = 16384;

struct DmaBuffer {
    OutputKind kind = OutputKind::None;
    int speed = 0;                            // frames a second
    std::array<AudioFrame, RING_FRAMES> ring; // frame n lies at n modulo its size; written under AudioLock
};

inline DmaBuffer sound_dma;

inline bool S_IsStarted() {
    return sound_dma.kind != OutputKind::None;
}

// Started, and not paused.
bool S_IsMixing();

// Tries the looping ring and then the blocks, as the command line allows, and reports on the console.
void S_OpenDevice();

// The frames that have left the ring since the device was opened.
int64_t SNDDMA_ReadPosition();

// After each mix.
void SNDDMA_QueueBlocks();

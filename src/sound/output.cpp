// The two ways of playing the ring.
#include "sound/output.h"

#include "core/args.h"
#include "core/console.h"
#include "core/numbers.h"
#include "sound/sound.h"

namespace {

// Opens one of two kinds of device and brings the mixed ring to it. A ring device plays
// `sound_dma.ring` by itself and reports its position; a queue device is handed blocks by
// SNDDMA_QueueBlocks, and `frames_sent` serves as its position. The rest of the sound code tells
// them apart by `sound_dma.kind`, which is set once a device is open and goes back to None on
// closing.
constexpr int RING_SPEED = 22050, BLOCKS_SPEED = 22100;
constexpr int BLOCK_FRAMES = 256, MAX_QUEUED_BLOCKS = 8;

int64_t frames_sent = 0;
int sound_blocked = 0;

void Start(OutputKind kind, int speed) {
    sound_dma.kind = kind;
    sound_dma.speed = speed;
}

bool SNDDMA_InitDirect() {
    if (!Audio_OpenRing(RING_SPEED, sound_dma.ring)) {
        Con_Write("DirectSound create failed\nDirectSound failed to init\n");
        return false;
    }
    // The device always takes the ring's own format, so these two switches change nothing but the report.
    const bool format_forced = !COM_HasArg("-snoforceformat");
    if (format_forced)
        Con_Write("Set primary sound buffer format: yes\n");
    Con_Write("Using %s sound buffer\n", format_forced && COM_HasArg("-primarysound") ? "primary" : "secondary");
    Con_Write("   2 channel(s)\n   16 bits/sample\n   %d bytes/sec\nDirectSound initialized\n", RING_SPEED);
    Start(OutputKind::Ring, RING_SPEED);
    return true;
}

bool SNDDMA_OpenWaveOut() {
    const std::optional<std::string_view> wanted = COM_ArgAfter("-sndspeed");
    const int speed = wanted ? Com_ParseInt(*wanted) : BLOCKS_SPEED;
    // A speed out of range is treated like a device that would not open, without trying it.
    if (speed < MIN_SAMPLE_RATE || speed > MAX_SAMPLE_RATE || !Audio_OpenQueue(speed)) {
        Con_Write("waveOutOpen failed\nWave sound failed to init\n");
        return false;
    }
    Con_Write("Wave sound initialized\n");
    Start(OutputKind::Blocks, speed);
    return true;
}

void SNDDMA_OpenDevice() {
    const bool has_ring = !COM_HasArg("-wavonly") && SNDDMA_InitDirect();
    if (!has_ring && !SNDDMA_OpenWaveOut())
        Con_Write("No sound device initialized\n");
}

} // namespace

bool S_IsMixing() {
    // Pausing stops the mixing for the block queue alone; with the other kinds it goes on.
    return S_IsStarted() && (sound_dma.kind != OutputKind::Blocks || sound_blocked <= 0);
}

void S_OpenDevice() {
    if (!COM_HasArg("-simsound"))
        return SNDDMA_OpenDevice();
    Start(OutputKind::Simulated, RING_SPEED);
}

int64_t SNDDMA_ReadPosition() {
    return sound_dma.kind == OutputKind::Ring ? Audio_FramesPlayed() : frames_sent;
}

void SNDDMA_QueueBlocks() {
    if (sound_dma.kind != OutputKind::Blocks)
        return;
    // Rounded up, so a block partly played still counts: 300 frames are 2 blocks, and 6 more are
    // sent.
    const int queued = (Audio_FramesQueued() + BLOCK_FRAMES - 1) / BLOCK_FRAMES;
    if (queued == 0)
        Con_DevWrite("Sound overrun\n");
    for (int count = queued; count < MAX_QUEUED_BLOCKS; count++, frames_sent += BLOCK_FRAMES) {
        // `frames_sent` grows in whole blocks, so the ring's size must be a multiple of
        // BLOCK_FRAMES for each block to lie in one piece.
        const auto block = std::span(sound_dma.ring).subspan(frames_sent % sound_dma.ring.size(), BLOCK_FRAMES);
        if (!Audio_QueueBlock(block)) {
            Con_Write("Failed to write block to device\n");
            return S_CloseDevice();
        }
        // Whatever is not painted again before the ring comes round is then silence, not a repeat
        // of old sound.
        std::fill(block.begin(), block.end(), AudioFrame{});
    }
}

void S_CloseDevice() {
    Audio_Close();
    sound_dma.kind = OutputKind::None;
}

void S_ClearBuffer() {
    const AudioLock lock;
    sound_dma.ring.fill({});
}

void S_PauseOutput() {
    // Pauses nest: only the first clears the queue, and after two of them it takes two calls of
    // S_ResumeOutput before blocks are mixed again.
    if (++sound_blocked == 1 && sound_dma.kind == OutputKind::Blocks)
        Audio_ClearQueue();
}

void S_ResumeOutput() {
    sound_blocked--;
}

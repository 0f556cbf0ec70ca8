// WAV files, as a sound and as a music track.
#include "fuzzer.h"

#include "core/memory/cache.h"
#include "sound/cd_drive.h"
#include "support/sound_fixture.h"

#include <optional>

// Plays each input as a sound and as music track 1, then listens to the result. One fixture serves
// all inputs; the optional delays its making until Fuzz_Setup.
static std::optional<SoundFixture> sound;

void Fuzz_Setup() {
    sound.emplace();
}

std::vector<Bytes> Fuzz_Seeds() {
    const std::vector<int16_t> samples{0, 9000, -9000, 300, 7, 8};
    return {formats::WriteWav({samples, 11025, 8}), formats::WriteWav({.samples = samples, .channels = 2}),
            formats::WriteWav({.samples = samples, .loop_start = 1, .loop_length = 3})};
}

void Fuzz_One(ByteSpan input) {
    sound->AddFile("sound/fuzz.wav", input);
    sound->AddFile("cd/track01.wav", input);
    // Both file names stay the same from input to input, so a sound cached from the last one must
    // go first.
    Cache_FlushCommand();
    S_LocalSound("fuzz.wav");
    CdDrive_Play(1);
    sound->Listen(300);
}

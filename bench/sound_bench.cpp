// The mixer with every dynamic channel audible.
#include "core/random.h"
#include "sound/mixer.h"
#include "sound/output.h"
#include "support/sound_fixture.h"

#include <benchmark/benchmark.h>

namespace {

// Starts a looping sound of random noise on each dynamic channel and then times the mixer in steps
// of one host frame, once with 8-bit and once with 16-bit samples. Because the noise loops, no
// channel falls silent during the run.
void MixAllChannels(benchmark::State& state) {
    constexpr int FRAMES_A_TURN = 276; // one host frame at 80 a second
    SoundFixture sound;
    formats::Wav noise{
        .samples = std::vector<int16_t>(20000), .bits = static_cast<int>(state.range()), .loop_start = 0};
    for (int16_t& sample : noise.samples)
        sample = static_cast<int16_t>(Com_Random());
    // Each sound has its own name and its own entity, so none takes the place of another.
    for (int i = 0; i < DYNAMIC_CHANNELS; i++)
        S_PlaySoundAt(2 + i, 0, sound.AddSound(std::to_string(i), noise), {100, 300, 0});

    for ([[maybe_unused]] auto turn : state)
        S_MixChannels(sound_painted_time + FRAMES_A_TURN);
    // The seconds of sound mixed, divided by the time taken: 10 means that mixing uses a tenth of
    // real time.
    state.counters["times_real_time"] = {static_cast<double>(sound_painted_time) / sound_dma.speed,
                                         benchmark::Counter::kIsRate};
}
BENCHMARK(MixAllChannels)->Arg(8)->Arg(16)->Iterations(20000);

} // namespace

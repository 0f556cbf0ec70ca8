// A frame of both particle engines with their pools full. There is no GL context, so only the engine's own code counts.
#include "allocations.h"
#include "effects/generators.h"
#include "platform/batch.h"
#include "support/effects_fixture.h"
#include "world/view.h"

#include <benchmark/benchmark.h>

namespace {

constexpr double FRAME_SECONDS = 1.0 / 72;

// Explosions, whose sparks bounce and shed, and whose smoke changes texture from one particle to the next.
void FillPools() {
    constexpr int BLASTS = 7, GLOW_BLASTS = 71;
    for (int blast = 0; blast < BLASTS; blast++) {
        R_FxBlastTar(IN_AIR);
        R_FxBlastSmoke(IN_AIR);
        R_FxBlastSparks(IN_AIR);
    }
    for (int blast = 0; blast < GLOW_BLASTS; blast++)
        R_GlowExplosion(IN_AIR);
}

void DrawFrame() {
    EffectsFixture::Think(FRAME_SECONDS);
    R_ParticleRender(ParticlePass::Elsewhere);
    R_ParticleRender(ParticlePass::OpenAir);
    Batch_Flush();
}

void FullParticlePools(benchmark::State& state) {
    constexpr int FRAMES_A_FILLING = 20; // none has faded by then
    EffectsFixture effects;
    view_origin = IN_AIR - Vec3{300, 0, 0};
    view_right = {0, -1, 0};
    view_up = {0, 0, 1};
    FillPools();
    DrawFrame();

    int64_t frames = 0;
    const int64_t allocations = AllocationCount(), draw_calls = Batch_DrawCallCount();
    for ([[maybe_unused]] auto turn : state) {
        if (frames++ % FRAMES_A_FILLING == 0) {
            state.PauseTiming();
            effects.Clear();
            FillPools();
            state.ResumeTiming();
        }
        DrawFrame();
    }
    const auto allocated = static_cast<double>(AllocationCount() - allocations);
    state.counters["allocations"] = allocated;
    state.counters["draw_calls"] = static_cast<double>((Batch_DrawCallCount() - draw_calls) / frames);
    state.counters["particles"] = static_cast<double>(EffectsFixture::Particles().size());
}
BENCHMARK(FullParticlePools)->Iterations(1000)->Unit(benchmark::kMillisecond);

} // namespace

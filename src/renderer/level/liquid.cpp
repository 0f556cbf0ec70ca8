// Liquid surfaces: their swirling textures and their waves.
#include "renderer/level/liquid.h"

#include "core/host_state.h"
#include "core/numbers.h"
#include "renderer/cvars.h"
#include "renderer/level/liquid_effects.h"
#include "renderer/level/polygons.h"

#include <numbers>

namespace {

constexpr size_t TURBULENCE_STEPS = 256;
constexpr double TURBULENCE_STEPS_PER_RADIAN = TURBULENCE_STEPS / (2 * std::numbers::pi);
constexpr double TURBULENCE_TEXELS = 8;

constexpr double SWIRL_RADIANS_PER_TEXEL = 0.125;
constexpr float LIQUID_TEXTURE_SCALE = 0.015f;
constexpr double WAVE_RADIANS_PER_UNIT = 0.02;

// One turn of the sine, worked out once at startup. Entry 64 is the crest at 8 and entry 192 the
// trough at -8.
const auto turbulence_sine = [] {
    std::array<float, TURBULENCE_STEPS> table;
    for (size_t i = 0; i < table.size(); i++)
        table[i] =
            static_cast<float>(TURBULENCE_TEXELS * std::sin(static_cast<double>(i) / TURBULENCE_STEPS_PER_RADIAN));
    return table;
}();

float Swirled(float along, float across) {
    return (along + R_Turbulence(across * SWIRL_RADIANS_PER_TEXEL + host_real_seconds)) * LIQUID_TEXTURE_SCALE;
}

// A product of three sines, so the height stays within r_wave's value either way.
float WaveHeight(Vec3 point) {
    const auto wave = [](float along) { return std::sin(along * WAVE_RADIANS_PER_UNIT + host_real_seconds); };
    return r_wave.IsOn() ? r_wave.value * static_cast<float>(wave(point.x) * wave(point.y) * wave(point.z)) : 0;
}

void R_DrawWarpSurface(const Surface& surface) {
    // Comes before the return below, so that liquids which are not drawn still give off their
    // effects.
    R_SpawnLiquidEffects(surface);
    const BrushTexture& texture = *surface.texinfo->texture;
    if (R_IsWeatherLiquid(texture) || texture.effect == TextureEffect::NoDraw)
        return;

    const float alpha = std::min(r_wateralpha.value, 1.0f);
    const DrawState state{.texture = texture.texture,
                          .env = TexEnv::Modulate,
                          .blend = alpha < 1 || texture.has_alpha ? BLEND_ALPHA : BLEND_OFF};
    R_DrawPolygons(surface, state, {.a = alpha}, [](const PolyVertex& vertex) {
        // Lifts only the drawn position; the stored polygon, from which the effects start, keeps
        // its place.
        const Vec3 lift{0, 0, WaveHeight(vertex.position) + mod_zwater.value};
        Batch_Vertex(vertex.position + lift, Swirled(vertex.s, vertex.t), Swirled(vertex.t, vertex.s));
    });
}

} // namespace

float R_Turbulence(double phase) {
    // Negative phases wrap correctly, because 256 divides the range of unsigned: step -1 becomes
    // 4294967295, whose remainder is 255.
    return turbulence_sine[static_cast<unsigned>(Com_TruncateToInt(phase * TURBULENCE_STEPS_PER_RADIAN)) %
                           TURBULENCE_STEPS];
}

void R_DrawLiquidSurfaces(std::span<const Surface* const> surfaces) {
    // Blended liquids must go over what lies behind them, so the span is walked backwards.
    for (auto surface = surfaces.rbegin(); surface != surfaces.rend(); ++surface)
        R_DrawWarpSurface(**surface);
}

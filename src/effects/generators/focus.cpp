// Light that gathers at a point, and particles that orbit an entity.
#include "core/vertex_normals.h"
#include "effects/generators/recipe.h"
#include "world/client_state.h"

namespace {

constexpr int AURA_PARTICLES = 128, CLOUD_SIDE = 4;

// Radians a second.
struct OrbitSpeeds {
    float yaw = 0, pitch = 0;
};

std::array<OrbitSpeeds, AURA_PARTICLES> aura_speeds;

// Particles that fly toward the target; each ten start further out than the last, and the first ten at the target.
void EmitGathering(int count, Look look, ParticleType type, Target target) {
    R_Emit(count, [&](int i) -> Recipe {
        const int shell = i / 10;
        const Vec3 offset = BitsXYZ(255 * shell) - Splat(static_cast<float>(127 * shell));
        return {.look = look,
                .fate = {type, 5},
                .origin = target.end + offset,
                .velocity = offset * -0.6f,
                .target = target};
    });
}

Look FocusLook() {
    return Additive(particle_textures.focus, 1, 100, RGB_WHITE);
}

Recipe Ray(Target target, float reach, float life) {
    return {.look = FocusLook(),
            .fate = {PT_PUFF, life},
            .origin = target.end + SpreadXYZ(reach),
            .velocity = SpreadXYZ(32),
            .target = target};
}

template <class MakeLook>
void EmitAura(const ClientEntity& entity, float life, MakeLook make_look) {
    if (aura_speeds[0].yaw == 0) {
        for (OrbitSpeeds& speeds : aura_speeds)
            speeds = {Bits(255) * 0.01f, Bits(255) * 0.01f};
    }
    R_Emit(AURA_PARTICLES, [&](int i) -> Recipe {
        const float time = static_cast<float>(cl.time);
        const float yaw = time * aura_speeds[i].yaw, pitch = time * aura_speeds[i].pitch;
        const Vec3 orbit{std::cos(pitch) * std::cos(yaw), std::cos(pitch) * std::sin(yaw), -std::sin(pitch)};
        return {make_look(), {PT_STATIC, life}, entity.origin + vertex_normals[i] * 64 + orbit * 16};
    });
}

} // namespace

void R_FxBlastImplode(Vec3 point) {
    EmitGathering(16, Additive(particle_textures.fglow, 1, 200, RGB_WHITE), PT_ATTRACTED, {point});
}

void R_FxFocusBeams(Vec3 point) {
    EmitGathering(16, FocusLook(), PT_SPARK, {point, Haze::FlaringBeam, 200});
}

void R_FxFocusBurst(Vec3 point) {
    EmitGathering(32, FocusLook(), PT_SPARK, {point, Haze::Beam});
}

void R_FxFocusSpray(Vec3 point) {
    R_Emit(16, [&](int i) {
        const bool flares = Com_Chance(2, 25 * static_cast<float>(i));
        return flares ? Ray({point, Haze::FlaringBeam, 50}, 4, 0.5f) : Ray({point, Haze::Beam}, Below(64), 0.5f);
    });
}

void R_FxFocusFlash(Vec3 point) {
    R_Emit(16, [&] { return Ray({point, Haze::Beam}, Below(16), 0.5f); });
}

void R_FxFocusGlint(Vec3 point) {
    R_Emit(32, [&] { return Ray({point, Haze::Beam}, Below(16), 0.005f); });
}

void R_FxZingFlicker(Vec3 point) {
    R_Emit(4, [&]() -> Recipe {
        return {.look = Additive(ZingTexture(), 2, 155, {200, 200, 255}),
                .fate = {PT_STATIC, 0.01f},
                .origin = point + SpreadXYZ(15),
                .bounce = SLIDES,
                .target = {point, Haze::Beam}};
    });
}

void R_FxAuraYellow(const ClientEntity& entity) {
    EmitAura(entity, 0.01f, [] { return Additive(DotTexture(), 2, 200, {255, 243, 27}); });
}

void R_FxAuraSmoke(const ClientEntity& entity) {
    EmitAura(entity, 0.1f,
             [] { return Blended(R_RandomParticleTexture(TextureFamily::SmokeOrDot), 12, 200, RGB_BLACK); });
}

void R_FxBubbleCloud(const ClientEntity& entity) {
    R_Emit(CLOUD_SIDE * CLOUD_SIDE * CLOUD_SIDE, [&](int i) -> Recipe {
        const auto step = [](int cell) { return static_cast<float>(cell % CLOUD_SIDE * 8); };
        const Vec3 offset{step(i / (CLOUD_SIDE * CLOUD_SIDE)) - 16, step(i / CLOUD_SIDE) - 16, step(i)};
        const Rgb color = R_ColorBytes(EachAxis([] { return 150 + Below(6); }));
        return {.look = Blended(particle_textures.bubble, 2, 200, color),
                .fate = {PT_DRIFT, 0.2f + Bits(7) * 0.02f},
                .origin = entity.origin + offset + BitsXYZ(3),
                .velocity = Normalized({offset.y, offset.x, offset.z}) * (50 + Bits(63)),
                .bounce = SLIDES};
    });
}

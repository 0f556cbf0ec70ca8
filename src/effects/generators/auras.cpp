// Particles that surround an entity.
#include "core/vertex_normals.h"
#include "effects/generators/recipe.h"
#include "world/client_state.h"

namespace {

// Surrounds an entity with particles that live for a fraction of a second, so an effect lasts only
// while it is called again and again. Both auras go through EmitAura, which works out each
// position from the client time and a shared table of speeds. The bubble cloud starts from a grid
// instead and gives its particles a velocity.
constexpr int AURA_PARTICLES = 128, CLOUD_SIDE = 4;

// Radians a second.
struct OrbitSpeeds {
    float yaw = 0, pitch = 0;
};

std::array<OrbitSpeeds, AURA_PARTICLES> aura_speeds;

template <class MakeLook>
void EmitAura(const ClientEntity& entity, float life, MakeLook make_look) {
    // A zero in the first record marks the table as unfilled. The speeds, up to 2.55, then serve
    // every entity and both auras.
    if (aura_speeds[0].yaw == 0) {
        for (OrbitSpeeds& speeds : aura_speeds)
            speeds = {Bits(255) * 0.01f, Bits(255) * 0.01f};
    }
    R_Emit(AURA_PARTICLES, [&](int i) -> Recipe {
        const float time = static_cast<float>(cl.time);
        const float yaw = time * aura_speeds[i].yaw, pitch = time * aura_speeds[i].pitch;
        // A vector of length 1, so the particle circles at 16 units around a fixed spot 64 units
        // along its normal.
        const Vec3 orbit{std::cos(pitch) * std::cos(yaw), std::cos(pitch) * std::sin(yaw), -std::sin(pitch)};
        return {make_look(), {PT_STATIC, life}, entity.origin + vertex_normals[i] * 64 + orbit * 16};
    });
}

} // namespace

void R_FxAuraYellow(const ClientEntity& entity) {
    EmitAura(entity, 0.01f, [] { return Additive(DotTexture(), 2, 200, {255, 243, 27}); });
}

void R_FxAuraSmoke(const ClientEntity& entity) {
    EmitAura(entity, 0.1f,
             [] { return Blended(R_RandomParticleTexture(TextureFamily::SmokeOrDot), 12, 200, RGB_BLACK); });
}

void R_FxBubbleCloud(const ClientEntity& entity) {
    R_Emit(CLOUD_SIDE * CLOUD_SIDE * CLOUD_SIDE, [&](int i) -> Recipe {
        // Splits the index into three base-4 digits, 8 units apart. For i = 27 they are 1, 2 and
        // 3, which makes the offset -8, 0, 24.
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

// Loads the particle textures, and paints those that the game does not bring.
#include "effects/particle_textures.h"

#include "core/numbers.h"
#include "core/text.h"
#include "effects/dice.h"
#include "resources/image.h"
#include "resources/texture.h"

#include <numbers>

namespace {

// Fills particle_textures with GL texture numbers and picks from them at random. Load tries an
// image first and otherwise lets LoadBuiltin paint one, by asking an AlphaMap for the opacity of
// each texel. The maps are built from a few shared shapes, mainly Falloff, and may go outside 0 to
// 1 because LoadBuiltin clamps them. R_LoadParticleTextures must run before
// R_RandomParticleTexture, which otherwise hands out zeros.
constexpr int MAP_SIDE = 32;
constexpr TextureOptions PARTICLE_OPTIONS{.mipmap = true, .alpha = true};

// The opacity, 0 to 1, at a place given in texels from the middle; y grows from row to row.
using AlphaMap = float (*)(float x, float y);

// Falls smoothly from 1 at distance 0 to 0 at `reach`.
float Falloff(float distance, float reach) {
    // The sign of the distance does not matter, so passing `radius - 12` draws a ring at radius
    // 12. Half of the reach gives 0.5 * 0.5 * (3 - 1) = 0.5. The reach must not be 0.
    const float near = Com_Clamp(1 - std::abs(distance) / reach, 0.0f, 1.0f);
    return near * near * (3 - 2 * near);
}

// A round blot: the distance from the middle goes through Falloff.
float Spot(float x, float y, float radius) {
    return Falloff(std::hypot(x, y), radius);
}

// Smooth and irregular, from -1 to 1.
float Lumps(float x, float y, float seed) {
    // Each wave is bent by a slower one along the other axis, which hides the regular pattern. The
    // seed shifts them all, and halving the sum of two sines keeps it from -1 to 1.
    return (std::sin(0.45f * x + seed + 1.7f * std::sin(0.3f * y + 2 * seed)) +
            std::sin(0.55f * y + 3 * seed + 1.3f * std::sin(0.4f * x + 5 * seed))) /
           2;
}

float DotMap(float x, float y) {
    return Spot(x, y, 9);
}

// Dense over most of its width: haze is drawn with so little alpha that a thin blot would not show at all.
template <int Seed>
float SmokeMap(float x, float y) {
    constexpr float DENSEST = 203.0f / 255;
    const float lumps = Lumps(x, y, Seed);
    // The inner 4 texels stay at full strength. Beyond them the lumps move the reach between 9 and
    // 12, so the edge wanders between 13 and 16 texels from the middle.
    const float blot = Falloff(std::max(std::hypot(x, y) - 4, 0.0f), 10.5f + 1.5f * lumps);
    return DENSEST * blot * std::min(0.85f + 0.25f * lumps, 1.0f);
}

float SplashMap(float x, float y) {
    // Taking 0.12 away leaves holes and a ragged edge where the spot is weak, and the factor of
    // 2.5 hardens what remains.
    return 2.5f * (Spot(x, y, 15) * (0.6f + 0.5f * Lumps(2 * x, 2 * y, 7)) - 0.12f);
}

float BubbleMap(float x, float y) {
    const float radius = std::hypot(x, y);
    // A faint disc with a brighter rim at radius 12; the two spots added below are its highlights.
    const float film = (radius < 12 ? 0.08f : 0) + 0.35f * Falloff(radius - 12, 2.5f);
    return film + Spot(x + 5, y - 5, 4.5f) + 0.8f * Spot(x - 6, y + 5, 3);
}

float SnowMap(float x, float y) {
    const float radius = std::hypot(x, y);
    // The remainder folds the angle onto the nearest of six arms, 60 degrees apart, and the sine
    // turns it into a distance from that arm. A texel at 70 degrees counts as 10 degrees off its
    // arm.
    const float off_arm = radius * std::sin(std::remainder(std::atan2(y, x), std::numbers::pi_v<float> / 3));
    return 2.5f * Falloff(off_arm, 2.2f) * Falloff(radius, 16) + Falloff(radius, 6);
}

float RainMap(float x, float) {
    // Texel centres lie at halves, so this takes the two middle columns, at -0.5 and 0.5.
    return std::abs(x) < 1 ? 130.0f / 255 : 0;
}

float FlareMap(float x, float y) {
    return 0.8f * Spot(x, y, 11) + Falloff(y, 2.5f) * Falloff(x, 16);
}

// A rim around a barred diamond.
float CoinMap(float x, float y) {
    const float diamond = Falloff(std::abs(x) + std::abs(y) - 7, 2), bar = std::abs(x) < 1 && std::abs(y) < 10;
    return Falloff(std::hypot(x, y) - 13, 2.2f) + diamond + bar;
}

// A billboard's last row is its top.
float FlameMap(float x, float y) {
    const float height = (y + 15) / 30;
    // The outermost rows, at -15.5 and 15.5, fall outside. Without this the square root could get
    // a negative number, and the width could be 0 or less.
    if (height <= 0 || height >= 1)
        return 0;
    // Widest a third of the way up, at about 10 texels, and closing to a point at the top. The
    // sideways sway grows with height.
    const float width = 27 * std::sqrt(height) * (1 - height);
    return 1.3f * Falloff(x - 2 * height * std::sin(7 * height), width) * Falloff(height - 0.35f, 0.8f);
}

float CircleMap(float x, float y) {
    return Falloff(std::hypot(x, y) - 14, 1.6f);
}

// Dimmed, and with its faintest parts cut off, since many beams overlap.
float CometMap(float x, float y) {
    const float comet = 0.4f * Spot(x, y + 10, 8) + Falloff(x, 10) * (0.4f + 0.22f * Falloff(y + 10, 30));
    // Anything below about 0.23 before dimming ends up under 0 and is clamped away; the peak comes
    // to about 0.54.
    return 0.7f * std::min(comet, 1.0f) - 41.0f / 255;
}

int LoadBuiltin(std::string_view identifier, AlphaMap map) {
    constexpr float MIDDLE = (MAP_SIDE - 1) / 2.0f;
    TexelImage image(MAP_SIDE, MAP_SIDE);
    for (int y = 0; y < MAP_SIDE; y++) {
        for (int x = 0; x < MAP_SIDE; x++) {
            const float alpha = map(static_cast<float>(x) - MIDDLE, static_cast<float>(y) - MIDDLE);
            // The picture is white and its shape is in the alpha alone, so the particle's own
            // colour tints it.
            image.Row(y)[x] = {255, 255, 255, static_cast<uint8_t>(std::lround(255 * Com_Clamp(alpha, 0.0f, 1.0f)))};
        }
    }
    return GL_LoadTexture(identifier, image.View(), PARTICLE_OPTIONS);
}

int R_LoadParticleImage(const std::string& name) {
    const std::optional<TexelImage> image = Image_FindAndLoad("particle/" + name);
    // 0 stands for no image, and makes Load fall back on the built-in picture.
    return image ? GL_LoadTexture(name, image->View(), PARTICLE_OPTIONS) : 0;
}

// The built-in picture takes the image's name unless it has its own.
int Load(const std::string& name, AlphaMap map, const char* builtin_name = nullptr) {
    const int texture = R_LoadParticleImage(name);
    return texture ? texture : LoadBuiltin(builtin_name ? builtin_name : name, map);
}

} // namespace

// The server may name a texture by its number, so the order is fixed.
void R_LoadParticleTextures() {
    constexpr AlphaMap SMOKE_MAPS[] = {SmokeMap<1>, SmokeMap<2>, SmokeMap<3>, SmokeMap<4>};
    ParticleTextures& textures = particle_textures;
    textures.particle = Load("particle", DotMap);
    textures.bparticle = LoadBuiltin("bparticle", DotMap);
    textures.fglow = Load("fglow", DotMap, "flareglow");
    // SMOKE_MAPS needs an entry for each element of `smoke`, because both are indexed alike.
    for (size_t i = 0; i < textures.smoke.size(); i++) {
        textures.smoke[i] = Load(Com_Format("smoke%zu", i + 1), SMOKE_MAPS[i]);
        textures.b_smoke[i] = LoadBuiltin(Com_Format("b_smoke%zu", i + 1), SMOKE_MAPS[i]);
    }
    textures.blood = Load("blood", SplashMap);
    textures.bubble = Load("bubble", BubbleMap);
    textures.snow = {Load("snow", SnowMap), Load("snow1", SnowMap), Load("snow2", SnowMap)};
    textures.rain = Load("rain_tex", RainMap, "rain");
    textures.fire = Load("fire", DotMap);
    for (size_t i = 0; i < textures.fcycle.size(); i++)
        textures.fcycle[i] = Load(Com_Format("fcycle%zu", i), DotMap, "fire");
    textures.flare = Load("flare", FlareMap);
    textures.bolt = Load("bolt", FlareMap);
    textures.money = Load("money", CoinMap);
    textures.flama = Load("flama", FlameMap);
    textures.circle = Load("circle", CircleMap);
    textures.focus = Load("focus", CometMap);
    for (size_t i = 0; i < textures.zing.size(); i++)
        textures.zing[i] = Load(Com_Format("zing%zu", i + 1), CometMap);
}

int R_RandomParticleTexture(TextureFamily family) {
    const ParticleTextures& t = particle_textures;
    switch (family) {
    case TextureFamily::Fire:
        // All the candidates are worked out before one is picked, so the nested call for smoke
        // runs every time. It goes one level deep, as the Smoke case makes no further call.
        return OneOf(std::array{t.fcycle[0], t.fcycle[1], t.fcycle[2], t.fcycle[3], t.fcycle[4], t.particle,
                                R_RandomParticleTexture(TextureFamily::Smoke), t.flama});
    case TextureFamily::SmokeOrDot: return Flip() ? t.particle : Either(t.smoke[0], t.smoke[1]);
    case TextureFamily::Snow: return Either(t.snow[0], t.snow[1]);
    // Leaves out the fourth picture, as BuiltinSmoke does.
    case TextureFamily::Zing: return OneOf(std::span(t.zing).first<3>());
    case TextureFamily::Smoke: return OneOf(std::array{t.smoke[0], t.b_smoke[0], t.smoke[1], t.b_smoke[1]});
    case TextureFamily::BuiltinSmoke: return OneOf(std::span(t.b_smoke).first<3>());
    }
    return t.particle;
}

// What liquid surfaces give off, chosen by their textures' names.
#include "renderer/level/liquid_effects.h"

#include "core/numbers.h"
#include "core/random.h"
#include "effects/emitters.h"
#include "effects/generators.h"
#include "resources/brush.h"
#include "world/cvars.h"

#include <cctype>

namespace {

// For one vertex in one frame.
struct Odds {
    float times, out_of;

    bool ComeUp() const { return Com_Chance(times, out_of); }
};

// Rolled for each vertex, so polygons with more vertices, and higher frame rates, give off more.
constexpr Odds WEATHER_ODDS{2, 1000}, LAVA_FIRE_ODDS{2, 16}, LAVA_HAZE_ODDS{2, 64}, TELEPORT_ODDS{2, 128},
    FOG_ODDS{2, 512}, BUBBLE_ODDS{10, 500}, DRIZZLE_ODDS{63, 32000};
constexpr float LAVA_EMITTER_RARITY = 1000; // each emitter makes the next rarer by this much

constexpr size_t WEATHER_LETTER_INDEX = 3, COLOR_DIGIT_INDEX = 8;
constexpr float LAVA_WITH_HAZE = 2, TELEPORT_IMPLODING = 1; // values of r_autolava and r_autotele
constexpr int STRONGEST_FIRE = 7;
constexpr float BUBBLE_DEPTH = 2400;

constexpr int FALL_SPREAD = 32, MOTE_SPREAD = 64, MOTE_SPEED_SPREAD = 16, MOTE_LIFE_MASK = 7;
constexpr Vec3 MOTE_COLOR{55, 55, 255};

// Grows with each emitter added over lava until R_ResetLiquidEffects, and is held against
// r_autohell.
int lava_emitter_count = 0;

// Whole units, within a cube of that size around 0.
Vec3 Scatter(int spread) {
    // With a spread of 32, a remainder of 0 gives -16 and one of 31 gives 15, so the cube reaches
    // one unit less on its upper side.
    const int middle = spread / 2;
    const auto along = [&] { return static_cast<float>(Com_Random() % spread - middle); };
    return {along(), along(), along()};
}

// Moves the caller's point too, so the walk along the polygon goes on from where the mote
// appeared.
void SpawnMote(Vec3& point) {
    const Vec3 velocity = Scatter(MOTE_SPEED_SPREAD);
    point += Scatter(MOTE_SPREAD);
    R_FxBlastParticlesTimed(point, velocity, 1, MOTE_COLOR, MOTE_SPEED_SPREAD,
                            static_cast<float>(Com_Random() & MOTE_LIFE_MASK));
}

// The letter picks the weather; others give none. Drizzle makes the same drops as rain but must
// pass its own odds on top of WEATHER_ODDS. Rain and snow shift the caller's point.
void R_SurfaceWeatherFx(char letter, Vec3& point) {
    if (letter == 'r' || (letter == 'd' && DRIZZLE_ODDS.ComeUp()))
        R_FxFallRaindrop(point += Scatter(FALL_SPREAD));
    else if (letter == 's')
        R_FxFallSnowflake(point += Scatter(FALL_SPREAD));
    else if (letter == 'l')
        R_FxSurfaceMist(point, 0);
    else if (letter == 'p')
        SpawnMote(point);
}

// 0 past the end of the name.
char LetterOf(const BrushTexture& texture, size_t index) {
    const std::string_view name = texture.name;
    return index < name.size() ? name[index] : '\0';
}

bool HasEffectColor(const BrushTexture& texture) {
    // The digit counts only in textures that have an effect or make weather. The cast is needed
    // because isdigit is undefined for negative chars.
    return (texture.effect != TextureEffect::None || R_IsWeatherLiquid(texture)) &&
           std::isdigit(static_cast<unsigned char>(LetterOf(texture, COLOR_DIGIT_INDEX)));
}

// The strength goes to the tinted fog alone; the uncolored effect gets just the point.
void SpawnHaze(const BrushTexture& texture, Vec3 point, const cvar& strength, void (*uncolored)(Vec3)) {
    if (HasEffectColor(texture))
        R_FxSurfaceFogTinted(point, texture.effect_color, Com_TruncateToInt(strength.value));
    else
        uncolored(point);
}

void SpawnOverLava(const BrushTexture& texture, Vec3 point) {
    const auto emitters = static_cast<float>(lava_emitter_count);
    // Independent of r_autolava. With no emitters yet the chance is 2 in 2000, with three it is 2
    // in 5000, and at r_autohell's value it stops.
    if (emitters < r_autohell.value && Com_Chance(2, (emitters + 2) * LAVA_EMITTER_RARITY)) {
        lava_emitter_count++;
        CL_AddHellEmitters(point);
    }

    const bool always = texture.effect == TextureEffect::Lava;
    if (!(r_autolava.IsOn() || always) || !LAVA_FIRE_ODDS.ComeUp())
        return;
    // Haze has to pass its odds after the fire has passed its own, so it never comes without fire.
    // It also needs r_autolava at exactly 2, even over textures that burn regardless of the cvar.
    if (r_autolava.value == LAVA_WITH_HAZE && LAVA_HAZE_ODDS.ComeUp())
        SpawnHaze(texture, point, r_autolava, R_FxSurfaceLavaHaze);
    // The value works as a bit mask, not as an upper limit: 3 gives strengths 0 to 3, but 4 gives
    // only 0 or 4. Textures with the lava effect use 7, for 0 to 7.
    const int strength_mask = always ? STRONGEST_FIRE : Com_TruncateToInt(r_autolava.value);
    R_FxSurfaceLavaFire(point, static_cast<float>(Com_Random() & strength_mask));
}

void SpawnOverTeleport(const BrushTexture& texture, Vec3 point) {
    if (!(r_autotele.IsOn() || texture.effect == TextureEffect::Teleport) || !TELEPORT_ODDS.ComeUp())
        return;
    // Other values give beams, including 0 when the texture's own effect brought us here.
    if (r_autotele.value == TELEPORT_IMPLODING)
        R_FxBlastImplode(point);
    else
        R_FxFocusBeams(point);
}

void SpawnOverWater(const BrushTexture& texture, Vec3 point) {
    // These textures give off fog even with r_autofogwater off, NoDraw ones included, though their
    // surfaces are not drawn.
    const bool always = texture.effect == TextureEffect::Water || texture.effect == TextureEffect::NoDraw;
    if ((r_autofogwater.IsOn() || always) && FOG_ODDS.ComeUp())
        SpawnHaze(texture, point, r_autofogwater, R_FxSurfaceFog);
}

// Each coordinate may go halfway, which spreads the effects over the polygon instead of its corners.
void WanderToward(Vec3& point, Vec3 vertex) {
    for (int axis = 0; axis < 3; axis++) {
        // Each axis tosses its own coin: from x 0 toward a vertex at 64, x becomes 32 or stays 0.
        // The point stays within the box between the two positions.
        if (Com_Random() & 1)
            point[axis] = (point[axis] + vertex[axis]) / 2;
    }
}

} // namespace

bool R_IsWeatherLiquid(const BrushTexture& texture) {
    return texture.name.view().starts_with("*lu");
}

void R_SpawnLiquidEffects(const Surface& surface) {
    if (!surface.polys)
        return;
    const BrushTexture& texture = *surface.texinfo->texture;
    const bool makes_weather = R_IsWeatherLiquid(texture);
    // Names that are neither lava nor teleport count as water, so weather liquids can give off fog
    // as well.
    const auto spawn = texture.name.view().starts_with("*la")   ? SpawnOverLava
                       : texture.name.view().starts_with("*te") ? SpawnOverTeleport
                                                                : SpawnOverWater;
    // One point wanders through the whole chain of polygons. It starts at the first corner, jumps
    // to the second corner of each polygon, and drifts from there. At the first vertex of a later
    // polygon it is still where the previous one left it.
    Vec3 point = surface.polys->vertices.front().position;
    for (const SurfacePoly* poly = surface.polys; poly; poly = poly->next) {
        for (size_t i = 0; i < poly->vertices.size(); i++) {
            if (i == 1)
                point = poly->vertices[i].position;
            else if (i > 1)
                WanderToward(point, poly->vertices[i].position);

            if (makes_weather && WEATHER_ODDS.ComeUp())
                R_SurfaceWeatherFx(LetterOf(texture, WEATHER_LETTER_INDEX), point);
            spawn(texture, point);
            if (r_autobubbleglobal.IsOn() && BUBBLE_ODDS.ComeUp()) {
                // The lowered height stays with the point, so later vertices start from it until
                // the walk draws it back or the next polygon sets it anew.
                point.z -= Com_RandomReal(BUBBLE_DEPTH);
                R_FxBubbleSingle(point);
            }
        }
    }
}

// Makes emitters as likely again as at the start; those already added are not touched here.
void R_ResetLiquidEffects() {
    lava_emitter_count = 0;
}

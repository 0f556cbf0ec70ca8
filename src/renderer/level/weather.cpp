// The weather that falls from the sky's surfaces, as the cvars or the sky texture's name ask.
#include "renderer/level/weather.h"

#include "core/random.h"
#include "effects/flares.h"
#include "effects/generators.h"
#include "renderer/level/polygons.h"
#include "sound/sound.h"
#include "world/cvars.h"

namespace {

struct Weather {
    const cvar& amount;
    TextureEffect asked_by;
    float base_percent; // of the vertices in each frame; the amount adds to it
    void (*spawn)(Vec3);
};

const Weather WEATHERS[] = {
    {r_autorain, TextureEffect::SkyRain, 9, R_FxFallRaindrop},
    {r_autosnow, TextureEffect::SkySnow, 1, R_FxFallSnowflake},
    {r_autolightday, TextureEffect::SkyLight, 2, R_FxSurfaceLightShaft},
};

// r_autozing must come up out of both.
constexpr float LIGHTNING_RARITY = 2200, LIGHTNING_SECOND_RARITY = 220000;
constexpr float FLASH_BELOW_SKY = 5, THUNDER_BELOW_SKY = 128;
constexpr int FLASH_SIZE = 600, FLASH_ALPHA = 90;
constexpr int BOLT_COUNT = 3;
constexpr float BOLT_LENGTH = 1000, BOLT_SWAY = 100;

constexpr int NO_ENTITY = -1;
constexpr const char* THUNDER_SOUNDS[] = {"weapons/lhit.wav", "weapons/lstart.wav", "ambience/thunder1.wav"};

// Each sound has a channel of its own. The cracks come half of the time, the rumble always.
void PlayThunder(Vec3 origin) {
    constexpr int rumble = std::size(THUNDER_SOUNDS) - 1;
    for (int channel = 0; channel <= rumble; channel++) {
        if (channel == rumble || Com_Random() & 1)
            S_PlaySoundAt(NO_ENTITY, channel, S_RegisterSound(THUNDER_SOUNDS[channel]), origin);
    }
}

void StrikeLightning(Vec3 from) {
    Vec3 to = from - Vec3{0, 0, FLASH_BELOW_SKY};
    Flare_AddWhite(to, FLASH_SIZE, FlareType::Plain, FLASH_ALPHA);
    to.z -= BOLT_LENGTH;
    for (int bolt = 0; bolt < BOLT_COUNT; bolt++) {
        to.x += Com_RandomReal(2 * BOLT_SWAY) - BOLT_SWAY;
        to.y += Com_RandomReal(2 * BOLT_SWAY) - BOLT_SWAY;
        CL_ZingArcLine(from, to);
    }
    PlayThunder(from - Vec3{0, 0, THUNDER_BELOW_SKY});
}

} // namespace

void R_SpawnSkyWeather(const Surface& surface) {
    for (const Weather& weather : WEATHERS) {
        if (!weather.amount.IsOn() && surface.texinfo->texture->effect != weather.asked_by)
            continue;
        R_ForEachVertex(surface, [&](Vec3 vertex) {
            if (Com_Chance(weather.base_percent + weather.amount.value))
                weather.spawn(vertex);
        });
    }
    if (!r_autozing.IsOn())
        return;
    R_ForEachVertex(surface, [](Vec3 vertex) {
        if (Com_Chance(r_autozing.value, LIGHTNING_RARITY) && Com_Chance(r_autozing.value, LIGHTNING_SECOND_RARITY))
            StrikeLightning(vertex);
    });
}

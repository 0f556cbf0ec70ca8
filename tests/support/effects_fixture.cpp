// The effects, brought up for a test.
#include "support/effects_fixture.h"

#include "core/random.h"
#include "effects/flares.h"
#include "effects/temp_entities.h"
#include "formats/map/map.h"
#include "resources/model.h"
#include "resources/palette.h"
#include "world/cvars.h"
#include "world/scene.h"

#include <algorithm>

namespace {

constexpr double START_SECONDS = 10;

// Each pool reaches 128 units from its centre and so fills a corner exactly: water around (-384,
// -384, 128) spans -512 to -256 in x and y, and 0 to 256 in height. The sky box spans 256 to 512
// on all three axes, up to the ceiling.
formats::Map Level() {
    constexpr Vec3 REACH{128, 128, 128};
    formats::Map map;
    map.AddRoom({-512, -512, 0}, {512, 512, 512});
    map.AddLiquid(IN_WATER - REACH, IN_WATER + REACH, formats::Fill::Water);
    map.AddLiquid(IN_SLIME - REACH, IN_SLIME + REACH, formats::Fill::Slime);
    map.AddLiquid(IN_LAVA - REACH, IN_LAVA + REACH, formats::Fill::Lava);
    map.AddSky(IN_SKY - REACH, IN_SKY + REACH);
    return map;
}

// The lists link from the newest record to older ones, so the copies are reversed at the end. A
// null list gives an empty vector. The next pointers inside the copies still point at the live
// records.
template <class Record>
std::vector<Record> OldestFirst(const Record* newest) {
    std::vector<Record> records;
    for (; newest; newest = newest->next)
        records.push_back(*newest);
    std::reverse(records.begin(), records.end());
    return records;
}

} // namespace

EffectsFixture::EffectsFixture(const std::vector<std::string>& args) : CoreFixture(args) {
    Cvar_RegisterVariables({&sv_gravity, &extra_fx, &mod_extendedparticle, &gl_particle_limiter, &gl_particledumb,
                            &gl_xrayblast, &r_staticfx, &r_autofluor, &cl_grenclassic});
    for (size_t index = 0; index < vid_palette_rgba.size(); index++)
        vid_palette_rgba[index] = {static_cast<uint8_t>(index), 0, 0, 255};
    Mod_Setup();
    R_GlowPoolInit();
    R_ParticlePoolInit();

    // The level must be on disk, and Mod_Setup done, before the model is loaded by name.
    AddFile("maps/test.bsp", formats::BuildMap(Level()).bsp);
    cl.world_model = Mod_LoadByName("maps/test.bsp", Need::Required);
    cl.view_entity = 1;
    // Equal times mean that no time has passed until the first Wait.
    cl.time = cl.old_time = START_SECONDS;
    // Seeded after the setup, so random numbers drawn there cannot shift the sequence that a test
    // sees.
    Com_SeedRandom(1);
    TakeOutput();
}

// This neither sets the clock back nor seeds the generator again, so a test that needs the same
// random numbers has to do that itself.
void EffectsFixture::Clear() {
    R_ParticlePoolReset();
    R_GlowPoolReset();
    CL_ClearEffects();
    visible_entities.Clear();
    dynamic_lights.fill({});
    TakeOutput();
}

void EffectsFixture::Wait(double seconds) {
    // The old time is saved first, so the frame is exactly as long as asked: Wait(0.5) at 10
    // leaves old_time at 10 and time at 10.5.
    cl.old_time = cl.time;
    cl.time += seconds;
}

void EffectsFixture::Think(double seconds) {
    // The clock moves before the updates, so both work with the new frame's times.
    Wait(seconds);
    R_ParticleThink();
    R_GlowFrame();
}

std::vector<Particle> EffectsFixture::Particles() {
    return OldestFirst<Particle>(particle_active_list);
}

std::vector<GlowParticle> EffectsFixture::Glows(GlowKind kind) {
    return OldestFirst(R_GlowList(kind));
}

std::set<int> EffectsFixture::ParticleTypes() {
    std::set<int> types;
    for (const Particle& particle : Particles())
        types.insert(particle.type == PT_FLAME_FAST ? PT_FLAME : particle.type);
    return types;
}

int EffectsFixture::FlareCount() {
    // The table also holds slots that are not in use, so the active ones are counted instead of
    // taking its size.
    const std::span<const Flare> flares = Flare_Table();
    return static_cast<int>(
        std::count_if(flares.begin(), flares.end(), [](const Flare& flare) { return flare.active; }));
}

// What the surfaces in view spawn from their vertices, frame by frame.
#include "renderer/level/surface_effects.h"

#include "core/crc16.h"
#include "core/numbers.h"
#include "core/random.h"
#include "effects/generators.h"
#include "renderer/level/polygons.h"
#include "resources/model.h"
#include "world/cvars.h"
#include "world/scene.h"

namespace {

// Walks the vertices of a surface and spawns grass or fire at some of them. Grass is chosen by the
// sine of a seed made from the vertex position and the model's name, so the same vertices are
// picked each time without anything being stored. Fire is left to chance on every call.
// R_LoadAutoGrass has to run before R_SpawnAutoGrass can plant anything.
constexpr Vec3 AUTO_GRASS_OFFSET{1, 1, 1}, SCRIPT_GRASS_OFFSET{1, 1, 2};
constexpr float FRAMES_PER_FLAME = 16, FLAMES_PER_HAZE = 32; // at a rate value of 1
constexpr int FLAME_STRENGTHS = 8;

Model* auto_grass_model = nullptr;

// Gives each model a pattern of its own. It is never 0.
double PatternSeed(const Model& model) {
    // Setting the lowest bit turns 6 into 7. A pattern of 0 would give every vertex in
    // R_SpawnScriptGrass the same seed.
    return Crc16_OfBuffer(AsBytes(model.name)) | 1;
}

// `seed` puts the tuft's animation out of step with its neighbours'.
void PlantTuft(Model& model, Vec3 origin, double turns, double seed) {
    ClientEntity* tuft = CL_AllocTempEntity();
    if (!tuft)
        return;
    const int frame_count = std::max(model.numframes, 1);
    const int step = Com_TruncateToInt(r_grasspeed.value * cl.time + std::fmod(seed, frame_count));
    tuft->model = &model;
    tuft->origin = origin;
    tuft->angles[YAW] = static_cast<float>(turns * 360);
    // The remainder is negative when step is, hence the second one: step -3 of 8 frames gives -3 +
    // 8 = 5.
    tuft->frame = (step % frame_count + frame_count) % frame_count;
}

} // namespace

void R_LoadAutoGrass() {
    auto_grass_model = Mod_LoadByName("textures/grass.mdl");
    if (auto_grass_model)
        auto_grass_model->effect.code = MODELFX_GRASS;
}

void R_SpawnAutoGrass(const Surface& surface) {
    if (!r_autograss.IsOn() || !auto_grass_model)
        return;
    const double pattern = PatternSeed(*auto_grass_model);
    R_ForEachVertex(surface, [&](Vec3 vertex) {
        const double seed = std::trunc(vertex.x + vertex.y + vertex.z + pattern);
        // The sine lies between -1 and 1, so a density of -1 accepts every vertex and one above 1
        // accepts none.
        if (std::sin(seed) >= r_grassdensity.value)
            PlantTuft(*auto_grass_model, vertex + AUTO_GRASS_OFFSET, std::sin(seed), seed);
    });
}

void R_SpawnScriptGrass(const Surface& surface, Model* model, float density) {
    if (!r_autograss.IsOn() || !model)
        return;
    const double pattern = PatternSeed(*model);
    R_ForEachVertex(surface, [&](Vec3 vertex) {
        const double seed = pattern * (std::trunc(vertex.x + vertex.y + vertex.z) + 1);
        // The turn uses twice the seed because sin(seed) has just been filtered: at density 0.9 it
        // would leave only turns from 324 to 360 degrees.
        if (std::sin(seed) >= density)
            PlantTuft(*model, vertex + SCRIPT_GRASS_OFFSET, std::sin(2 * seed), seed);
    });
}

void R_SpawnSmokeFire(const Surface& surface, int height, float rate) {
    R_ForEachVertex(surface, [&](Vec3 point) {
        if (!Com_Chance(1, FRAMES_PER_FLAME * rate))
            return;
        // Raises the local copy of the point, so that haze starts at the height of its flame.
        point.z += Com_RandomReal(static_cast<float>(height));
        R_FxSurfaceLavaFire(point, static_cast<float>(Com_Random() % FLAME_STRENGTHS));
        if (Com_Chance(1, FLAMES_PER_HAZE))
            R_FxSurfaceLavaHaze(point);
    });
}

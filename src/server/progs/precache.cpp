// Precaching models and sounds.
#include "server/progs/precache.h"

#include "resources/model.h"
#include "server/progs/progs.h"
#include "server/server.h"
#include "world/cvars.h"

namespace {

// Keeps the level's lists of models and sounds while it loads. A name is checked, looked up, and
// added only when it is new, so asking twice gives the same index. Model names are first exchanged
// for a particle flame where one applies.
constexpr std::pair<std::string_view, std::string_view> PARTICLE_FLAMES[] = {
    {"progs/flame.mdl", "progs/fire.mdl"},
    {"progs/flame2.mdl", "progs/fire2.mdl"},
    {"progs/flame3.mdl", "progs/fire2.mdl"},
};

void CheckPrecache(std::string_view name) {
    if (sv_state.state != LevelState::Loading)
        PR_ProgramError("PF_Precache_*: Precache can only be done in spawn functions");
    if (name.empty() || Com_IsBlank(name[0]))
        PR_ProgramError("Bad string");
}

} // namespace

std::string_view PR_SubstituteModel(std::string_view name) {
    if (gl_particle_fire.IsOn()) {
        for (const auto& [flame, fire] : PARTICLE_FLAMES) {
            // The fire model has to be in the list already: a flame that is precached before it
            // keeps its own model.
            if (name == flame && sv_state.precached_models.Find(fire))
                return fire;
        }
    }
    return name;
}

int PR_PrecacheModel(std::string_view name) {
    CheckPrecache(name);
    name = PR_SubstituteModel(name);
    if (const std::optional<int> index = sv_state.precached_models.Find(name))
        return *index;

    const std::optional<int> index = sv_state.precached_models.Add(name);
    if (!index)
        PR_ProgramError("PF_precache_model: overflow");
    // The model goes into the slot with the same index as its name, so one index serves both
    // lists.
    sv_state.models[static_cast<size_t>(*index)] = Mod_LoadByName(name, Need::Required);
    return *index;
}

void PR_PrecacheSound(std::string_view name) {
    CheckPrecache(name);
    if (!sv_state.precached_sounds.Find(name) && !sv_state.precached_sounds.Add(name))
        PR_ProgramError("PF_precache_sound: overflow");
}

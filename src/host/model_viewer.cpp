// Looking through the frames of a model, on the level's entity of class "viewthing".
#include "host/commands.h"

#include "core/command.h"
#include "core/console.h"
#include "resources/alias.h"
#include "resources/model.h"
#include "server/progs/edict.h"
#include "server/server.h"
#include "world/client_state.h"

namespace {

struct Viewthing {
    float& frame;
    Model*& model; // the client's, which is what it draws; may be null
};

std::optional<Viewthing> Host_FindViewthing() {
    if (sv_state.active) {
        for (edict& entity : ED_InUse()) {
            const int index = Com_TruncateToInt(entity.fields.model_index);
            if (entity.fields.classname == "viewthing" && index >= 0 && index < MAX_MODELS)
                return Viewthing{entity.fields.frame, cl.precached_models[index]};
        }
    }
    Con_Write("No viewthing on map\n");
    return std::nullopt;
}

// A map that is loaded late would take over the level's submodels and sky, and have no lightmaps.
Model* LoadForViewing(const std::string& name) {
    if (name.empty() || (Com_EndsWithNoCase(name, ".bsp") && Mod_FindOrAdd(name).needload))
        return nullptr;
    return Mod_LoadByName(name);
}

int SetFrame(const Viewthing& thing, float wanted) {
    thing.frame = Com_Clamp(wanted, 0.0f, static_cast<float>(std::max(thing.model->numframes - 1, 0)));
    return static_cast<int>(thing.frame);
}

void Host_PrintViewFrame(Model& model, int frame) {
    const bool has_names = model.type == ModelType::Alias;
    Con_Write("frame %i: %s\n", frame, has_names ? Mod_Extradata(model).frames[frame].name.c_str() : "");
}

void StepFrame(float step) {
    if (const std::optional<Viewthing> thing = Host_FindViewthing(); thing && thing->model)
        Host_PrintViewFrame(*thing->model, SetFrame(*thing, thing->frame + step));
}

} // namespace

void Host_ViewmodelCommand() {
    const std::optional<Viewthing> thing = Host_FindViewthing();
    if (!thing)
        return;
    Model* model = LoadForViewing(Cmd_Arg(1));
    if (!model)
        return Con_Write("Can't load %s\n", Cmd_Arg(1).c_str());
    thing->frame = 0;
    thing->model = model;
}

void Host_ViewframeCommand() {
    if (const std::optional<Viewthing> thing = Host_FindViewthing(); thing && thing->model)
        SetFrame(*thing, static_cast<float>(Com_DecimalInt(Cmd_Arg(1))));
}

void Host_ViewnextCommand() {
    StepFrame(1);
}

void Host_ViewprevCommand() {
    StepFrame(-1);
}

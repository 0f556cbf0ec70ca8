// The model manager: the table of records, and the choice of a loader.
#include "resources/model.h"

#include "core/console.h"
#include "core/files/file_system.h"
#include "core/files/paths.h"
#include "core/hooks.h"
#include "core/memory/hunk.h"
#include "core/name_map.h"
#include "resources/alias.h"
#include "resources/cvars.h"
#include "resources/loaders/loaders.h"
#include "resources/picture.h"

#include <deque>

namespace {

// A deque keeps references to its elements valid when it grows at the end. The name map, the lists
// below and the callers hold pointers to these records, so a vector would not do.
std::deque<Model> model_table;
NameMap<Model*> models_by_name;

// The records whose data lies on the hunk, oldest first.
std::vector<Model*> level_models;

// One load can start another: a map's texture scripts load grass models.
std::vector<const Model*> loads_under_way;

// The name first goes through the type that the records store, so both sides of the comparison
// have the same form.
Model* FindModel(std::string_view name) {
    const auto found = models_by_name.find(decltype(Model::name)(name).view());
    return found == models_by_name.end() ? nullptr : found->second;
}

void UnloadLevelModelsFrom(size_t first) {
    for (Model* model : std::span(level_models).subspan(first)) {
        // Alias data lies in the cache and not on the hunk, so such a record stays as it is.
        // Others are cut back to their name, and the next request loads them again.
        if (model->type != ModelType::Alias)
            *model = {.name = model->name};
    }
    level_models.resize(first);
}

// Undoes a load, and those that it started, unless told to keep it.
class LoadScope {
public:
    explicit LoadScope(const Model& record) { loads_under_way.push_back(&record); }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

    // Also runs when an error is thrown out of the load. Scopes nest, so the last entry is this
    // one's.
    ~LoadScope() {
        loads_under_way.pop_back();
        if (!kept)
            UnloadLevelModelsFrom(first_new_model);
    }

    void Keep() {
        hunk.Keep();
        kept = true;
    }

private:
    // Members are destroyed after the destructor's body, so records that point into the hunk are
    // reset before this scope ends.
    HunkScope hunk;
    // Set before the constructor's body runs. Whatever is listed from this place on came from this
    // load or from one that it started.
    size_t first_new_model = level_models.size();
    bool kept = false;
};

bool IsBuiltin(std::string_view name) {
    return name.starts_with("progs/fx_");
}

// On the heap rather than in scratch memory, which a nested load would take over.
std::optional<Bytes> ReadModelFile(std::string_view name) {
    // Both calls return a view of the same static array, so the two iterators belong together.
    if (IsBuiltin(name))
        return Bytes(Mod_BuiltinFxModel().begin(), Mod_BuiltinFxModel().end());

    std::string path(name);
    // A leading asterisk stands for the decal folder: if that is set to decals, *blood is looked
    // for as decals/blood.
    if (name.starts_with('*'))
        path.replace(0, 1, std::string(gl_decalfolder.text) + '/');
    std::optional<FileStream> stream = COM_FindFile(path);
    if (!stream)
        return std::nullopt;
    core_hooks.show_loading_disc();
    return stream->ReadRest();
}

void Mod_LoadPicModel(Model& model) {
    model.picture = &Draw_CachePic(model.name, PictureOwner::Game);
    model.type = ModelType::Picture;
}

// Pictures are told by their folder, other kinds by the first four bytes. Contents with no known
// mark go to the brush loader, whose result is passed on; the other branches report trouble
// through errors.
bool RunLoader(ModelLoad& load) {
    const std::string_view contents = AsText(load.file);
    try {
        if (load.model.name.view().starts_with("pics/"))
            Mod_LoadPicModel(load.model);
        else if (contents.starts_with("VQP2"))
            Mod_LoadMd2(load);
        else if (contents.starts_with("VQPO"))
            Mod_LoadAliasModel(load);
        else if (contents.starts_with("VQSP"))
            Mod_LoadSpriteModel(load);
        else
            return Mod_LoadBrushModel(load);
    } catch (const DamagedData& damage) {
        Host_Error("%s is damaged: %s", load.model.name.c_str(), damage.what());
    }
    return true;
}

void Install(const Model& draft) {
    Model& record = Mod_FindOrAdd(draft.name);
    // The copy below overwrites the handle of the cache block, so the block has to be freed first.
    if (record.extradata.data)
        Cache_Free(record.extradata);
    // That a model is grass is said by whoever plants it, and they are not asked again after an eviction.
    const bool is_grass = record.effect.code == MODELFX_GRASS;
    record = draft;
    record.needload = false;
    if (is_grass)
        record.effect.code = MODELFX_GRASS;
    // Listed so that the record is reset when the hunk data goes. Alias models are left out and
    // stay loaded from one level to the next.
    if (record.type != ModelType::Alias)
        level_models.push_back(&record);
}

void InstallSubmodels(const ModelLoad& load) {
    // Names that are already known take no new place in the table. Counting first means that the
    // submodels are either all installed or not at all.
    const auto new_names = std::count_if(load.submodels.begin(), load.submodels.end(),
                                         [](const Model& submodel) { return !FindModel(submodel.name); });
    if (std::ssize(model_table) + new_names > MAX_MOD_KNOWN)
        Host_Error("%s has more submodels than the model table holds", load.model.name.c_str());
    for (const Model& submodel : load.submodels)
        Install(submodel);
}

// Only a map starts other loads, so one that is under way counts.
bool HasLevel() {
    const auto is_brush = [](const Model* model) { return model->type == ModelType::Brush; };
    return !loads_under_way.empty() || std::any_of(level_models.begin(), level_models.end(), is_brush);
}

bool LoadRecord(Model& record, ByteSpan file) {
    const std::string hunk_name(COM_BaseNameOf(record.name));
    // HasLevel is asked before the scope below lists this load. Asked later, it would find a load
    // under way and answer true each time.
    ModelLoad load{file, hunk_name, !HasLevel(), {.name = record.name, .builtin = IsBuiltin(record.name)}};

    // From here on, leaving without Keep undoes the load. The loaders fill a draft, so the record
    // itself stays untouched until Install.
    LoadScope scope(record);
    if (!RunLoader(load))
        return false;
    InstallSubmodels(load);
    Install(load.model);
    if (record.type == ModelType::Alias) {
        // Has to follow Install, which overwrites the whole record, the cache handle included.
        void* block = Cache_Alloc(record.extradata, std::ssize(load.alias_block));
        std::copy(load.alias_block.begin(), load.alias_block.end(), static_cast<uint8_t*>(block));
    }
    scope.Keep();
    return true;
}

Model* Mod_NumForName(Model& record, Need need) {
    // An alias model counts as loaded only while its block is in the cache. If it was evicted, the
    // file is read again.
    if (!record.needload && (record.type != ModelType::Alias || Cache_Touch(record.extradata)))
        return &record;
    // A load that asks for its own model again, directly or through another, gets null here
    // instead of recursing without end.
    if (std::find(loads_under_way.begin(), loads_under_way.end(), &record) != loads_under_way.end())
        return nullptr;

    const std::optional<Bytes> file = ReadModelFile(record.name);
    if (file && LoadRecord(record, *file))
        return &record;
    if (need == Need::Optional)
        return nullptr;
    // A file that was found but not accepted is an ordinary error, while a missing one is fatal.
    // Both apply to required models; optional ones got null above.
    if (file)
        Host_Error("%s is not a valid model", record.name.c_str());
    Sys_Fatal("Mod_NumForName: %s not found", record.name.c_str());
}

} // namespace

void Mod_Setup() {
    Cvar_RegisterVariable(gl_subdivide_size);
}

Model& Mod_FindOrAdd(std::string_view name) {
    // Shared by all requests with an empty name, and kept out of the table and the name map.
    static Model nameless;
    if (name.empty())
        return nameless;
    if (Model* known = FindModel(name))
        return *known;
    // Tested after the lookup, so known names are still found when the table is full.
    if (model_table.size() == MAX_MOD_KNOWN)
        Sys_Fatal("mod_numknown == MAX_MOD_KNOWN");

    Model& record = model_table.emplace_back(Model{.name = name});
    models_by_name.emplace(record.name.view(), &record);
    return record;
}

Model* Mod_LoadByName(std::string_view name, Need need) {
    return Mod_NumForName(Mod_FindOrAdd(name), need);
}

// Turns a fatal error, such as a missing file, into a Host_Error with the same text.
Model* Mod_LoadForServer(std::string_view name, Need need) {
    try {
        return Mod_LoadByName(name, need);
    } catch (const FatalError& error) {
        Host_Error("%s", error.what());
    }
}

void Mod_TouchByName(std::string_view name) {
    // Neither loads nor adds anything: unknown names are ignored.
    if (Model* model = FindModel(name))
        Cache_Touch(model->extradata);
}

// Reloads the model if its block was evicted. The reference points into the cache, so ask again
// instead of keeping it across calls that may evict the block.
const AliasHeader& Mod_Extradata(Model& model) {
    if (!Cache_Touch(model.extradata))
        Mod_NumForName(model, Need::Required);
    // Catches a load that returned null, or one whose model has no cache block.
    if (!model.extradata.data)
        Sys_Fatal("Mod_Extradata: caching failed");
    return *static_cast<const AliasHeader*>(model.extradata.data);
}

void Mod_MarkAllForReload() {
    // Starting at 0 covers the whole list, while alias models keep their cached data.
    UnloadLevelModelsFrom(0);
}

void Mod_McacheCommand() {
    Con_Write("Cached models:\n");
    for (const Model& model : model_table) {
        // Sprites show their hunk data, other models the block in their cache handle.
        const void* data = model.sprite ? static_cast<const void*>(model.sprite) : model.extradata.data;
        Con_Write("%8p : %s\n", data, model.name.c_str());
    }
}

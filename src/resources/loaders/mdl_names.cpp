// What an MDL model's name says about its glow, effect, shadow and light.
#include "resources/loaders/alias_mesh.h"

namespace {

// Each table lists names below this folder, separated by blanks. One that ends in '*' is a prefix. The first row that
// matches counts.
constexpr std::string_view FOLDER = "progs/";

template <class Value>
struct Rule {
    std::string_view names;
    Value value;
};

// A name that is in no row gets a radius of 0 from LookUp.
constexpr Rule<float> GLOW_RADII[] = {
    {"missile.mdl multimisil.mdl plasma.mdl", 6},
    {"glow_* bolt* laser.mdl", 24},
    {"floater.mdl", 94},
    {"fx_enginefire.mdl fx_ffire.mdl", 30},
    {"star2.mdl", 10},
    {"gexp.mdl", 20},
    {"flare.spr bigflare.spr", 40},
};

constexpr Rule<Vec3> GLOW_COLORS[] = {
    {"missile.mdl gexp.mdl", {0.7f, 0.49f, 0.28f}},
    {"plasma.mdl", {0, 0.7f, 0}},
    {"bolt.mdl fx_enginefire.mdl fx_ffire.mdl laser.mdl", {0.2f, 0.06f, 0.06f}},
    {"bolt2.mdl floater.mdl star2.mdl bolt3.mdl", {0.06f, 0.06f, 0.2f}},
    {"flare.spr bigflare.spr", {0.7f, 0.7f, 0.7f}},
};

// The order of rows matters: a name such as fire2.mdl also fits the prefix fire*, so the row for
// fire2* has to come first. A second number ends up in the effect's parameter, and
// Mod_ApplyNameTables takes the shadow from a model where that is not 0.
constexpr Rule<ModelEffectFields> EFFECTS[] = {
    {"missile.mdl", {MODELFX_MISSILE}},
    {"fire2* flame2*", {MODELFX_FIRE2, 90}},
    {"fire* flame*", {MODELFX_FIRELAMP}},
    {"quaddama.mdl", {MODELFX_NONE, 90}},
    {"lavaball.mdl", {MODELFX_ENGINEFIRE2, 220}},
    {"bolt.mdl", {MODELFX_BOLT, 10}},
    {"k_spike.mdl", {MODELFX_BOLT, 40}},
    {"floater.mdl star2.mdl fx_fireblue.mdl fx_fblue.mdl", {MODELFX_BLUEFIRE}},
    {"bolt2.mdl", {MODELFX_BOLTFX}},
    {"s_spike.mdl spike.mdl", {MODELFX_SPIKE}},
    {"laser.mdl", {MODELFX_LASER}},
    {"s_light.spr", {MODELFX_NONE, 100}},
    {"glow_*", {MODELFX_GLOWHALO}},
    {"multimisil.mdl", {MODELFX_BLUEFIRE2}},
    {"fx_enginefire.mdl fx_ffire.mdl", {MODELFX_DOWFIRE}},
    {"fx_enginefire2.mdl fx_fflux.mdl", {MODELFX_ENGINEFIRE2}},
    {"fx_bigfire.mdl fx_bfire.mdl", {MODELFX_BIGFIRE}},
    {"fx_fogmaker.mdl fx_fm.mdl", {MODELFX_FOGMAKER}},
    {"fx_sparkshower.mdl fx_sprks.mdl", {MODELFX_SPARKSHOWER}},
    {"fx_fogmakerlite.mdl fx_fmlit.mdl", {MODELFX_FOGMAKERLITE}},
    {"fx_waterfall.mdl fx_wfall.mdl", {MODELFX_WATERFALL}},
    {"fx_alien.mdl", {MODELFX_ALIENBLOOD}},
    {"fx_sun.mdl", {MODELFX_SUN}},
    {"fx_lux.mdl", {MODELFX_LUX}},
    {"fx_glow.mdl", {MODELFX_GLOW}},
    {"gib*", {MODELFX_GIB}},
    {"grx_*", {MODELFX_GRASS}},
    {"candle* lantern*", {MODELFX_LUX2}},
    {"player.mdl", {MODELFX_FOOTSOUND}},
};

// A model that is fullbright or has a corona casts no shadow either.
constexpr std::string_view NO_SHADOW = "lavaball.mdl laser.mdl boss.mdl oldone.mdl missile.mdl grenade.mdl spike.mdl "
                                       "s_spike.mdl zom_gib.mdl star2.mdl v_* bolt* gib* h_* fx_* flame* fire*";
constexpr std::string_view FULLBRIGHT = "laser.mdl lavaball.mdl gexp.mdl bolt* flame*";
constexpr std::string_view NO_MESH = "fx_*";

bool IsListed(std::string_view name, std::string_view list) {
    if (!name.starts_with(FOLDER))
        return false;
    name.remove_prefix(FOLDER.size());
    while (!list.empty()) {
        // For the last entry no blank is found, and substr then takes the rest of the list.
        const std::string_view entry = list.substr(0, list.find(' '));
        if (entry.ends_with('*') ? name.starts_with(entry.substr(0, entry.size() - 1)) : name == entry)
            return true;
        // Drops the entry and its blank. The last entry has no blank after it, and without the
        // minimum the cut would go past the end of the list, which is undefined.
        list.remove_prefix(std::min(entry.size() + 1, list.size()));
    }
    return false;
}

template <class Value, size_t Count>
Value LookUp(std::string_view name, const Rule<Value> (&rules)[Count]) {
    for (const Rule<Value>& rule : rules) {
        if (IsListed(name, rule.names))
            return rule.value;
    }
    // A value-initialized result, so a caller cannot tell a missing name from a row that holds the
    // same value.
    return {};
}

} // namespace

// Assigns its fields whether or not the name is listed, so values from before do not survive the
// call.
void Mod_ApplyNameTables(Model& model) {
    model.glow_radius = LookUp(model.name, GLOW_RADII);
    model.glow_color = LookUp(model.name, GLOW_COLORS);
    model.effect = LookUp(model.name, EFFECTS);
    // Models with this prefix keep their effect, glow and frames; the flag alone marks that the
    // mesh is not to be drawn.
    model.drawmesh = !IsListed(model.name, NO_MESH);
    model.fullbright = IsListed(model.name, FULLBRIGHT);
    // Has to come last, as it reads the effect and the fullbright flag set above. Neither gexp.mdl
    // nor quaddama.mdl is in the shadow list: the first loses its shadow by being fullbright, the
    // second by its parameter of 90.
    model.noshadow = IsListed(model.name, NO_SHADOW) || model.fullbright || model.effect.parameter != 0;
}

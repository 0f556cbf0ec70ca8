// Model scripts: reading them, and applying one to a model.
#include "resources/mscript.h"

#include "core/console.h"
#include "resources/model.h"
#include "resources/script_reader.h"

namespace {

// Parses the model script file into a table, then copies one entry's settings onto a model looked
// up by name. MScript_LoadFile fills the table block by block, and ReadKeyword turns the words of
// a block into effect bits, switches and an optional corona. MScript_FindByName searches that
// shared table and hands the match to MScript_ApplyToModel. The load has to come first: with an
// empty table a lookup leaves the model as it was.
struct mscript {
    std::string name;
    std::optional<int> corona;
    unsigned effects = 0; // as in ModelEffectFields::scripted
    bool fullbright = false, noshadow = false;
};

constexpr std::pair<std::string_view, ModelEffectCode> EFFECT_KEYWORDS[] = {
    {"use_FIRE2", MODELFX_FIRE2},
    {"use_MISSILE", MODELFX_MISSILE},
    {"use_FIRELAMP", MODELFX_FIRELAMP},
    {"use_BLUEFIRE2", MODELFX_BLUEFIRE2},
    {"use_BLUEFIRE", MODELFX_BLUEFIRE},
    {"use_DOWFIRE", MODELFX_DOWFIRE},
    {"use_ENGINEFIRE2", MODELFX_ENGINEFIRE2},
    {"use_BIGFIRE", MODELFX_BIGFIRE},
    {"use_FOGMAKER", MODELFX_FOGMAKER},
    {"use_FOGMAKERLITE", MODELFX_FOGMAKERLITE},
    {"use_WATERFALL", MODELFX_WATERFALL},
    {"use_SPARKSHOWER", MODELFX_SPARKSHOWER},
    {"use_ALIENBLOOD", MODELFX_ALIENBLOOD},
    {"use_BOLTFX", MODELFX_BOLTFX},
    {"use_SUN", MODELFX_SUN},
    {"use_LASER", MODELFX_LASER},
    {"use_SPIKE", MODELFX_SPIKE},
    {"glow", MODELFX_LUX},
    {"use_LUX", MODELFX_LUX},
    {"use_GIB", MODELFX_GIB},
    {"use_GRASS", MODELFX_GRASS},
    {"use_LUX2", MODELFX_LUX2},
    {"use_LASERBEAM", MODELFX_LASERBEAM},
    {"use_FOOTSOUND", MODELFX_FOOTSOUND},
};

constexpr int GLOW_ARGUMENTS = 4; // a colour and a size, which nothing uses

std::vector<mscript> mscript_table;

// Effect keywords match in any case, the words compared below the loop only exactly as spelled. A
// word that matches nothing is ignored.
void ReadKeyword(mscript& script, std::string_view word, ScriptReader& reader) {
    for (const auto& [keyword, effect] : EFFECT_KEYWORDS) {
        // MODELFX_FIRE2 is 4, so "use_FIRE2" sets 0x10. The highest code in the table, 27, still
        // fits the 32 bits.
        if (Com_EqualsNoCase(word, keyword))
            script.effects |= 1u << effect;
    }
    if (word == "corona") {
        script.corona = reader.Integer();
    } else if (word == "fullbright") {
        script.fullbright = true;
    } else if (word == "noshadown") {
        script.noshadow = true;
    } else if (word == "glow") {
        // The loop above has already set the bit for this word. Its arguments must be consumed
        // here, or they would be read as keywords.
        reader.SkipWords(GLOW_ARGUMENTS);
    }
}

// The script's switches replace those that the model's name gave it, also where they are off.
void MScript_ApplyToModel(const mscript& script, Model& model) {
    // A script without "corona" keeps the model's present size, while "corona 0" sets it to 0.
    model.effect.parameter = script.corona.value_or(model.effect.parameter);
    model.effect.scripted = script.effects;
    model.fullbright = script.fullbright;
    model.noshadow = script.noshadow;
}

} // namespace

void MScript_LoadFile() {
    ScriptReader reader("scripts/models.txt", "mscript");
    mscript_table.clear();
    while (const std::optional<std::string> name = reader.NextBlock()) {
        // With 511 scripts stored, the next block ends the load, so the table stays one short of
        // MAX_MSCRIPTS.
        if (mscript_table.size() + 1 == MAX_MSCRIPTS)
            return;
        mscript& script = mscript_table.emplace_back(mscript{.name = *name});
        while (const std::optional<std::string> word = reader.NextKeyword())
            ReadKeyword(script, *word, reader);
    }
}

void MScript_FindByName(std::string_view name, Model& model) {
    for (const mscript& script : mscript_table) {
        if (Com_EqualsNoCase(script.name, name)) {
            Con_Write("Finishing mscript for %s\n", script.name.c_str());
            return MScript_ApplyToModel(script, model);
        }
    }
}

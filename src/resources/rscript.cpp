// Texture scripts: reading them, loading what they name, and evaluating them.
#include "resources/rscript.h"

#include "core/host_state.h"
#include "core/numbers.h"
#include "platform/batch.h"
#include "resources/image.h"
#include "resources/model.h"
#include "resources/picture.h"
#include "resources/script_reader.h"

namespace {

// Parses texture scripts into rscript_table, loads the images they name, and computes the texture
// and coordinates for drawing with them. RScript_LoadFile must run first, as it fills the table
// and links scripts into stage lists. RScript_FindByName then loads the images of a script's
// stages and returns the index that the other functions take. Index 0 stands for no script, and
// indices out of range are treated as 0. Scrolling, ripples and animation are worked out from the
// host clocks at each call.
constexpr int TURBVERT_UNUSED_WORDS = 3;
constexpr double RIPPLE_RADIANS_PER_UNIT = 0.1;
constexpr double TURB_AMOUNT_SCALE = 0.05;

void ReadWater(Rscript& script, ScriptReader&) {
    script.water = true;
}

void ReadTurb(Rscript& script, ScriptReader& reader) {
    script.turb_amount = reader.Number();
    const float period = reader.Number();
    script.turb = period != 0;
    // A period of 0 turns the effect off. It is stored as 1 because RScript_Turbulence divides by
    // it.
    script.turb_period = script.turb ? period : 1;
}

void ReadTurbvert(Rscript& script, ScriptReader& reader) {
    script.turbvert = reader.Number();
    reader.SkipWords(TURBVERT_UNUSED_WORDS);
}

template <size_t Which>
void ReadGrass(Rscript& script, ScriptReader& reader) {
    // A braced list is evaluated from left to right, so the name is read before the number.
    script.grass[Which] = {reader.Word(), reader.Number()};
}

void ReadDetail(Rscript& script, ScriptReader& reader) {
    script.detail_name = reader.Word();
    script.detail_scale = reader.Number();
}

void ReadSmokefire(Rscript& script, ScriptReader& reader) {
    script.smokefire = true;
    script.smokefire_height = reader.Integer();
    script.smokefire_rate = reader.Number();
}

void ReadScroll(Rscript& script, ScriptReader& reader) {
    script.scroll_s = reader.Number();
    script.scroll_t = reader.Number();
}

void ReadStage(Rscript& script, ScriptReader& reader) {
    script.stage_name = reader.Word();
}

void ReadMap(Rscript& script, ScriptReader& reader) {
    script.map = true;
    script.map_name = reader.Word();
}

void ReadAnim(Rscript& script, ScriptReader& reader) {
    // The count is clamped before the resize: -3 gives no frames, which leaves the animation off.
    script.frame_names.resize(static_cast<size_t>(std::clamp(reader.Integer(), 0, MAX_SCRIPT_FRAMES)));
    for (std::string& name : script.frame_names)
        name = reader.Word();
    script.anim = !script.frame_names.empty();
}

void ReadSet(Rscript& script, ScriptReader& reader) {
    const std::string name = Com_LowerCase(reader.Word());
    // Read before the name is looked at, so that an unknown setting still consumes its value.
    const float value = reader.Number();
    // The fraction is dropped first, so 0.5 counts as off, and 1 or -1 as on.
    const bool is_on = std::trunc(value) != 0;
    if (name == "alpha")
        script.alpha = value;
    else if (name == "blendfunc")
        script.blend = is_on;
    else if (name == "texscale")
        script.texture_scale = value;
    else if (name == "envmap")
        script.envmap = is_on;
    else if (name == "animtime")
        script.anim_time = value;
}

// "nodraw", "fullbrights", "istele", "issky", "islava", "iswater", "fsnow", "frain", "flight" and "ftele" are valid
// too. They take no arguments and change nothing, so they are skipped like any other word.
constexpr std::pair<std::string_view, void (*)(Rscript&, ScriptReader&)> KEYWORDS[] = {
    {"turb", ReadTurb},     {"turbvert", ReadTurbvert},   {"grass", ReadGrass<0>}, {"grass2", ReadGrass<1>},
    {"detail", ReadDetail}, {"smokefire", ReadSmokefire}, {"scroll", ReadScroll},  {"stage", ReadStage},
    {"map", ReadMap},       {"anim", ReadAnim},           {"set", ReadSet},        {"water", ReadWater},
};

Rscript ReadScript(const std::string& name, ScriptReader& reader) {
    // Without a "map" line, the script's own name serves as the image to look for.
    Rscript script{.name = name, .map_name = name};
    while (const std::optional<std::string> word = reader.NextKeyword()) {
        for (const auto& [keyword, read] : KEYWORDS) {
            if (word == keyword)
                read(script, reader);
        }
    }
    return script;
}

// An index that is negative or too large gives entry 0, so callers need not check theirs.
Rscript& ScriptAt(int index) {
    return rscript_table[index > 0 && index < MAX_RSCRIPTS ? static_cast<size_t>(index) : 0];
}

// The empty name finds entry 0.
int IndexOf(std::string_view name) {
    // Of scripts with the same name, the lowest index wins. A name that is not found gives 0, as
    // if there were no script.
    for (int index = 0; index < MAX_RSCRIPTS; index++) {
        if (Com_EqualsNoCase(ScriptAt(index).name, name))
            return index;
    }
    return 0;
}

std::vector<int> ListStages(int first) {
    std::vector<int> stages;
    // Follows the stage names until one leads to entry 0 or to a script already listed, so a loop
    // of scripts still ends. If 1 names 2 and 2 names 1, the list is 1, 2. Starting from 0 gives
    // an empty list.
    for (int stage = first; stage != 0 && std::find(stages.begin(), stages.end(), stage) == stages.end();
         stage = IndexOf(ScriptAt(stage).stage_name))
        stages.push_back(stage);
    return stages;
}

void RScript_LoadImages(Rscript& script) {
    // A script can be looked up many times, and its frames would pile up without this.
    script.frame_textures.clear();
    for (const std::string& name : script.frame_names)
        script.frame_textures.push_back(GL_TextureFromImageFile(name, {.mipmap = true}));
    script.map_texture = GL_TextureFromImageFile(script.map_name);
    for (Rscript::Grass& grass : script.grass) {
        if (!grass.name.empty())
            grass.model = Mod_LoadByName(grass.name);
        // Marks the shared model record, so the effect shows wherever that model is used.
        if (grass.model)
            grass.model->effect.code = MODELFX_GRASS;
    }
    if (!script.detail_name.empty())
        script.detail_texture = GL_TextureFromImageFile(script.detail_name);
}

float Transform(const Rscript& script, float coordinate, float scroll_speed) {
    // Scrolling adds speed times seconds: coordinate 0.25 at speed 0.5 is at 1.25 after 2 seconds.
    // The scale is applied last, and so stretches the shift as well.
    const double shift = RScript_Turbulence(script, coordinate, coordinate) + scroll_speed * host_real_seconds;
    return static_cast<float>((coordinate + shift) * script.texture_scale);
}

void DrawStage(int x, int y, const Picture& picture, int index, DrawState state) {
    const Rscript& script = ScriptAt(index);
    // The picture's own texture fills in when the script's image did not load.
    const int still_texture = script.map_texture != 0 ? script.map_texture : picture.texture_number;
    state.texture = script.anim ? RScript_CurrentAnimTexture(index) : still_texture;
    state.env = TexEnv::Modulate;

    constexpr std::array<int, 2> CORNERS[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Batch_Begin(Primitive::Quads, state);
    // The script's alpha has no effect unless it also turns blending on.
    Batch_Color({.a = script.blend ? script.alpha : 1});
    for (const auto& [right, down] : CORNERS) {
        Batch_Vertex(static_cast<float>(x + right * picture.width), static_cast<float>(y + down * picture.height), 0,
                     RScript_TransformS(static_cast<float>(right), index),
                     RScript_TransformT(static_cast<float>(down), index));
    }
    Batch_End();
}

} // namespace

void RScript_LoadFile() {
    ScriptReader reader("scripts/textures.txt", "Rscript");
    // Starts at 1 to leave entry 0 alone. Places beyond the last block are reset, so a second load
    // keeps nothing from the first.
    for (int index = 1; index < MAX_RSCRIPTS; index++) {
        const std::optional<std::string> name = reader.NextBlock();
        ScriptAt(index) = name ? ReadScript(*name, reader) : Rscript{};
    }
    // A second pass, because a stage may name a script that comes later in the file.
    for (int index = 1; index < MAX_RSCRIPTS; index++)
        ScriptAt(index).stages = ListStages(index);
}

int RScript_FindByName(std::string_view name) {
    const int index = IndexOf(name);
    // The list starts with the script itself. For an unknown name the index is 0, whose list is
    // empty, and nothing is loaded.
    for (int stage : ScriptAt(index).stages)
        RScript_LoadImages(ScriptAt(stage));
    return index;
}

int RScript_CurrentAnimTexture(int index) {
    Rscript& script = ScriptAt(index);
    if (script.frame_textures.empty())
        return 0;

    // The clock is behind the stored time when it has been set back. Without the reset, the
    // animation would stand still until it caught up.
    if (host_frame_clock < script.next_frame_time)
        script.next_frame_time = 0;
    const double waited = host_frame_clock - script.next_frame_time;
    // A time of zero or less holds the current frame, and is kept out of the division below.
    if (script.anim_time > 0 && waited > script.anim_time) {
        const double frame = script.current_frame + waited / script.anim_time;
        // Wraps in floating point before the conversion to int. With 3 frames, frame 2 and a wait
        // of 1.2 times anim_time give 3.2, which wraps to 0.2 and so to frame 0.
        script.current_frame = static_cast<int>(std::fmod(frame, static_cast<double>(script.frame_textures.size())));
        script.next_frame_time += script.anim_time;
    }
    return script.frame_textures[static_cast<size_t>(script.current_frame)];
}

double RScript_RipplePhase(float along) {
    return along * RIPPLE_RADIANS_PER_UNIT + host_real_seconds;
}

double RScript_Turbulence(const Rscript& script, float along, float across) {
    if (!script.turb)
        return 0;
    // The amount works inside the first sine, so it changes how fast the ripple runs and not its
    // height. The height is at most 1 / period: a period of 4 shifts by up to 0.25.
    return std::sin(RScript_RipplePhase(along) * script.turb_amount * TURB_AMOUNT_SCALE) *
           std::sin(RScript_RipplePhase(across)) / script.turb_period;
}

float RScript_TransformS(float s, int index) {
    return Transform(ScriptAt(index), s, ScriptAt(index).scroll_s);
}

float RScript_TransformT(float t, int index) {
    return Transform(ScriptAt(index), t, ScriptAt(index).scroll_t);
}

void RScript_DrawPic(int x, int y, const Picture& picture, const DrawState& state) {
    const std::vector<int>& stages = ScriptAt(picture.script).stages;
    // A picture without a script is drawn once through entry 0. Otherwise the stages are drawn
    // over each other in list order, the script itself first.
    if (stages.empty())
        DrawStage(x, y, picture, 0, state);
    for (int stage : stages)
        DrawStage(x, y, picture, stage, state);
}

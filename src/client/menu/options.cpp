// The options: four screens of settings, each a table of rows.
#include "client/cvars.h"
#include "client/menu/drawing.h"
#include "client/menu/screens.h"
#include "core/numbers.h"
#include "renderer/cvars.h"

#include <algorithm>
#include <optional>
#include <span>

namespace {

// Shows and changes settings from constant tables, where a row is a link to another screen, a
// slider or a switch. Drawing reads the cvar by name and turns its value into a knob position or
// an on/off state; a key press reads it again, steps or flips it and writes it back. The cvars
// hold all the values, so the menu keeps nothing of its own but the cursors. A new setting usually
// needs just a new table row.
constexpr const char* TITLE = "gfx/p_option.lmp";
constexpr int LABEL_RIGHT = 192, CURSOR_X = 200, VALUE_X = 220;

// For "Screen size", with zero 30 and scale 1/90, a value of 75 puts the knob at (75 - 30) / 90 =
// 0.5. A negative step and scale turn a slider around: "Brightness" at 1 has its knob at 0, and
// one step to the right gives 0.95 and a knob at 0.1.
struct Slider {
    float step, low, high;
    float scale, zero = 0; // the knob is at (value - zero) × scale
    Color color = {};
    float (*limit)(float value) = [](float value) { return value; }; // narrows the range by other settings
};

// How an on/off setting is read and changed; most hold 1 or 0.
struct Switch {
    // Truncation makes 0.5 read as off and 2 as on.
    bool (*is_on)(float value) = [](float value) { return Com_TruncateToInt(value) != 0; };
    // Writes 1 if the value was exactly 0, and 0 for anything else, so 2 becomes 0.
    void (*flip)(const char* name, float value) = [](const char* name, float value) {
        Cvar_SetNumber(name, value == 0);
    };
};

// A row leads to another screen, or shows a cvar as a slider, or else as a switch.
struct OptionRow {
    const char* label;
    // Null marks a link, and only then is `opens` used.
    const char* cvar_name = nullptr;
    std::optional<Slider> slider = {};
    Switch toggle = {};
    MenuState opens = MENU_NONE;
};

constexpr OptionRow Link(const char* label, MenuState state) {
    return {.label = label, .opens = state};
}

// Twenty steps from 0 to 1, with the value itself as the knob position.
constexpr Slider Fraction(Color color = {}) {
    return {0.05f, 0, 1, 1, 0, color};
}

constexpr float FOG_STEP = 50, FOG_FARTHEST = 4096, FOG_LEAST_DEPTH = 500;
// The scale puts the knob at the far end for a distance of 4096.
constexpr Slider FogDistance(float nearest, float (*limit)(float distance)) {
    return {FOG_STEP, nearest, FOG_FARTHEST, 1 / FOG_FARTHEST, 0, {}, limit};
}
// Keeps the start at least 500 before the end. With gl_fogend at 2000, a step from 1500 to 1550 is
// brought back to 1500. The other cvar is read when the limit is applied, so it may change at any
// time.
constexpr Slider FOG_START =
    FogDistance(0, [](float start) { return std::min(start, gl_fogend.value - FOG_LEAST_DEPTH); });
// The mirror of FOG_START: the end cannot come closer than 500 to the current start. With
// gl_fogstart at 1000, a step down from 1500 stays at 1500.
constexpr Slider FOG_END =
    FogDistance(FOG_LEAST_DEPTH, [](float end) { return std::max(end, gl_fogstart.value + FOG_LEAST_DEPTH); });

constexpr Slider SKY_SETTING{0.5f, 0, 64, 0.01f};

constexpr float WALKING_SPEED = 200, RUNNING_SPEED = 400;
// Running is judged by the row's own cvar alone, but flipping writes cl_backspeed too. Both get
// their new speed from the value read before the change, so they end up equal even if they
// differed: 200 becomes 400 for both, and 400 becomes 200.
constexpr Switch ALWAYS_RUN{
    .is_on = [](float speed) { return speed > WALKING_SPEED; },
    .flip =
        [](const char* name, float speed) {
            for (const char* changed : {name, cl_backspeed.name})
                Cvar_SetNumber(changed, speed > WALKING_SPEED ? WALKING_SPEED : RUNNING_SPEED);
        },
};
// The sign carries the setting, so flipping keeps the size of the value: 0.022 becomes -0.022 and
// back.
constexpr Switch NEGATED{
    .is_on = [](float value) { return value < 0; },
    .flip = [](const char* name, float value) { Cvar_SetNumber(name, -value); },
};

constexpr OptionRow OPTIONS_ROWS[] = {
    Link("Controls", MENU_CONTROLS),
    Link("Sound", MENU_SOUND),
    Link("Video", MENU_VIDEO),
    Link("Misc", MENU_MISC),
};

// The fields are filled by position, so a row with its own Switch needs an empty {} in the
// slider's place.
constexpr OptionRow CONTROLS_ROWS[] = {
    Link("Bind Keys", MENU_KEYS),
    {"Mouse Speed", "sensitivity", Slider{0.5f, 1, 11, 0.1f, 1}},
    {"Always Run", "cl_forwardspeed", {}, ALWAYS_RUN},
    {"Invert Mouse", "m_pitch", {}, NEGATED},
    {"Lookspring", "lookspring"},
    {"Lookstrafe", "lookstrafe"},
};

constexpr OptionRow SOUND_ROWS[] = {
    {"CD Music Volume", "bgmvolume", Fraction()},
    {"Sound Volume", "volume", Fraction()},
};

constexpr OptionRow VIDEO_ROWS[] = {
    {"Screen size", "viewsize", Slider{10, 30, 120, 1.0f / 90, 30}},
    {"Brightness", "brightness", Slider{-0.05f, 0.5f, 1, -2, 1}},
    {"Shadows", "r_shadows"},
    {"Water Alpha", "r_wateralpha", Fraction()},
    {"Console Alpha", "con_alpha", Fraction()},
    {"Status Bar Alpha", "sbar_alpha", Fraction()},
    {"Glows", "gl_glows"},
    {"Fullbrights", "gl_fbr"},
    {"Enviroment Mapping", "gl_envmap"},
    {"Underwater Caustics", "gl_caustics"},
    {"Fading CenterPrints", "centerfade"},
    {"Fog", "gl_fogenable"},
    {"Fog Start", "gl_fogstart", FOG_START},
    {"Fog End", "gl_fogend", FOG_END},
    {"Red Fog", "gl_fogred", Fraction({1, 0, 0})},
    {"Green Fog", "gl_foggreen", Fraction({0, 1, 0})},
    {"Blue Fog", "gl_fogblue", Fraction({0, 0, 1})},
    {"Crosshair", "crosshair", Slider{1, 0, 10, 0.1f}},
    {"GeoCaustic", "gl_geocaustics"},
    {"AutoLavaFire", "r_autolava"},
    {"AutoTeleport", "r_autotele"},
    {"AutoFogwater", "r_autofogwater"},
    {"ExtraFX Level", "extra_fx", Slider{1, 0, 10, 0.1f}},
    {"Particle Near Limit", "gl_particle_limiter", Slider{0.5f, 0, 20, 0.05f}},
    {"Weapon Bobing Style", "cl_bobq2", Slider{0.5f, 0, 4, 0.01f}},
    {"Sky Flat", "sv_skyflattern", SKY_SETTING},
    {"Sky Speed", "sv_skyspeedscale", SKY_SETTING},
    {"Sky Size", "sv_skydim", SKY_SETTING},
    {"Sky Slow", "sv_skyvalue", SKY_SETTING},
};

constexpr OptionRow MISC_ROWS[] = {
    {"Improved Aiming", "impaim"},   {"Chase Camera", "chase_active"},
    {"Clear Clip Area", "gl_clear"}, {"Show Weapon", "r_drawviewmodel"},
    {"Mouse Look", "in_mlook"},      {"Fps Counter", "show_fps"},
    {"Boobing Items", "r_bobbing"},  {"Wave Size", "r_wave", Slider{1, 0, 20, 0.05f}},
    {"MapShots", "mapshots"},
};

// Needs a row with a cvar, which DrawRows checks first.
void DrawValue(const OptionRow& row, int y) {
    const float value = Cvar_GetNumber(row.cvar_name);
    if (const std::optional<Slider>& slider = row.slider)
        Menu_DrawSlider(VALUE_X, y, (value - slider->zero) * slider->scale, slider->color);
    else
        Menu_DrawOnOff(VALUE_X, y, row.toggle.is_on(value));
}

// Links take up a line as well, so a row's index alone gives the height of the cursor.
void DrawRows(std::span<const OptionRow> rows, int cursor) {
    int y = MENU_LIST_TOP;
    for (const OptionRow& row : rows) {
        Menu_DrawLabel(LABEL_RIGHT, y, row.label);
        if (row.cvar_name)
            DrawValue(row, y);
        y += GLYPH_SIZE;
    }
    Menu_DrawRowCursor(CURSOR_X, MENU_LIST_TOP + cursor * GLYPH_SIZE);
}

// The range is applied first and the limit last, so a limit that depends on another setting has
// the final say.
void ChangeValue(const OptionRow& row, int direction) {
    const float value = Cvar_GetNumber(row.cvar_name);
    if (const std::optional<Slider>& slider = row.slider) {
        const float stepped = value + slider->step * static_cast<float>(direction);
        Cvar_SetNumber(row.cvar_name, slider->limit(Com_Clamp(stepped, slider->low, slider->high)));
    } else {
        row.toggle.flip(row.cvar_name, value);
    }
}

// Left on a link plays the sound but opens nothing; only right, or Enter through ChooseRow,
// follows it.
void AdjustRow(const OptionRow& row, int direction) {
    Menu_Play(MenuSound::Change);
    if (row.cvar_name)
        ChangeValue(row, direction);
    else if (direction > 0)
        Menu_Open(row.opens);
}

// Enter acts as a step to the right, so it raises a slider, flips a switch or follows a link.
void ChooseRow(const OptionRow& row) {
    menu_enter_sound = true;
    AdjustRow(row, 1);
}

int menu_options_cursor, menu_controls_cursor, menu_sound_cursor, menu_video_cursor, menu_misc_cursor;

void DrawOptions() {
    Menu_DrawPlaqueAndTitle(TITLE);
    DrawRows(OPTIONS_ROWS, menu_options_cursor);
}

// The table and cursor are template arguments, so the lambdas capture nothing and can convert to
// the plain function pointers that MenuScreen holds. Both must therefore be objects with static
// storage.
template <const auto& Rows, int& Cursor>
constexpr MenuScreen SettingsScreen() {
    return {.draw = [] { DrawRows(Rows, Cursor); },
            .parent = MENU_OPTIONS,
            .cursor = &Cursor,
            .rows = std::size(Rows),
            .choose = [](int row) { ChooseRow(Rows[row]); },
            .adjust = [](int row, int direction) { AdjustRow(Rows[row], direction); }};
}

} // namespace

// Has no adjust function, so left and right do nothing here, unlike on the four settings screens.
const MenuScreen OPTIONS_SCREEN{
    .draw = DrawOptions,
    .parent = MENU_MAIN,
    .cursor = &menu_options_cursor,
    .rows = std::size(OPTIONS_ROWS),
    .choose = [](int row) { Menu_Open(OPTIONS_ROWS[row].opens); },
};

const MenuScreen CONTROLS_SCREEN = SettingsScreen<CONTROLS_ROWS, menu_controls_cursor>();
const MenuScreen SOUND_SCREEN = SettingsScreen<SOUND_ROWS, menu_sound_cursor>();
const MenuScreen VIDEO_SCREEN = SettingsScreen<VIDEO_ROWS, menu_video_cursor>();
const MenuScreen MISC_SCREEN = SettingsScreen<MISC_ROWS, menu_misc_cursor>();

// The status bar's pictures, and the pieces that it and the scoreboards are drawn from.
#include "client/hud/bar_drawing.h"

#include "core/args.h"
#include "core/name_map.h"
#include "renderer/cvars.h"
#include "renderer/flat/draw.h"
#include "renderer/flat/font.h"
#include "world/view.h"

#include <algorithm>

namespace {

// Loads the status bar's pictures into one map keyed by name, and draws pictures, numbers and text
// from it. Sbar_LoadPictureSet has to run before any lookup, because Sbar_Picture doesn't check
// that a name is there. The Sbar_Put functions take the bar's coordinates and convert them with
// Sbar_ScreenX and Sbar_ScreenY, whereas Sbar_IntermissionDigits and Sbar_FillColors expect the
// screen's. The ranking and the viewer's entry come straight from cl.scores.
constexpr std::string_view STANDARD_PICTURES[] = {
    "num_colon", "num_slash", "sb_shells", "sb_nails", "sb_rocket", "sb_cells",   "sb_armor1",   "sb_armor2",
    "sb_armor3", "sb_key1",   "sb_key2",   "sb_invis", "sb_invuln", "sb_suit",    "sb_quad",     "sb_sigil1",
    "sb_sigil2", "sb_sigil3", "sb_sigil4", "face1",    "face2",     "face3",      "face4",       "face5",
    "face_p1",   "face_p2",   "face_p3",   "face_p4",  "face_p5",   "face_invis", "face_invul2", "face_inv2",
    "face_quad", "sbar",      "ibar",      "scorebar", "disc",
};
constexpr std::string_view CINDRATH_PICTURES[] = {"sb_wsuit", "sb_eshld"};
constexpr std::string_view TAVEL_PICTURES[] = {
    "r_invbar1", "r_invbar2", "r_lava",     "r_superlava", "r_gren",      "r_multirock",  "r_plasma",
    "r_shield1", "r_agrav1",  "r_teambord", "r_ammolava",  "r_ammomulti", "r_ammoplasma",
};

constexpr std::string_view STANDARD_WEAPONS[] = {"shotgun", "sshotgun", "nailgun", "snailgun",
                                                 "rlaunch", "srlaunch", "lightng"};
constexpr std::string_view CINDRATH_WEAPONS[] = {"laser", "mjolnir", "gren_prox", "prox_gren", "prox"};
// Indexed by the row constants of the header, so the order matters: "inv_" is owned, "inv2_" is in
// hand, and the five "inva" prefixes are the flash. Row 3 of "shotgun" is "inva2_shotgun".
constexpr std::string_view WEAPON_ROW_PREFIXES[WEAPON_FIRST_FLASH + WEAPON_FLASH_FRAMES] = {
    "inv_", "inv2_", "inva1_", "inva2_", "inva3_", "inva4_", "inva5_",
};

constexpr int NUMBER_DIGITS = 3, DIGIT_WIDTH = 24;

// Holds addresses only, so the pictures must stay where Draw_LoadWadPic put them for as long as
// they are drawn.
NameMap<const Picture*> bar_pictures;

std::string WeaponName(std::string_view weapon, int row) {
    return std::string(WEAPON_ROW_PREFIXES[row]).append(weapon);
}

std::string DigitName(char digit, bool red) {
    // '7' gives "num_7", or "anum_7" in red; the minus sign is spelled out as "num_minus".
    return (red ? "anum_" : "num_") + (digit == '-' ? "minus" : std::string(1, digit));
}

void Load(std::string_view name) {
    bar_pictures[std::string(name)] = &Draw_LoadWadPic(name);
}

void LoadGame(std::span<const std::string_view> pictures, std::span<const std::string_view> weapons = {}) {
    for (const std::string_view name : pictures)
        Load(name);
    // Each weapon has one picture per row, so the seven standard weapons load 49.
    for (const std::string_view weapon : weapons)
        for (int row = 0; row < std::ssize(WEAPON_ROW_PREFIXES); row++)
            Load(WeaponName(weapon, row));
}

void DrawDigits(int x, int y, int value, bool red, float alpha) {
    std::string digits = std::to_string(value);
    // The last three digits are kept, so 1234 is drawn as 234.
    if (digits.size() > NUMBER_DIGITS)
        digits.erase(0, digits.size() - NUMBER_DIGITS);
    // Shorter numbers move right by one width per missing digit: a single digit starts 48 pixels
    // in.
    x += (NUMBER_DIGITS - static_cast<int>(digits.size())) * DIGIT_WIDTH;
    for (const char digit : digits) {
        Draw_ImageAlpha(x, y, Sbar_Picture(DigitName(digit, red)), alpha);
        x += DIGIT_WIDTH;
    }
}

// The palette index in the middle of a colour's row of shades.
int Sbar_RowColour(int color) {
    constexpr int SHADES = 16;
    // Just the low four bits count, so callers may pass a packed pair of colours. Colour 4 gives 4
    // * 16 + 8 = 72.
    return (color & 0xf) * SHADES + SHADES / 2;
}

} // namespace

void Sbar_LoadPictureSet() {
    for (const char digit : std::string_view("0123456789-"))
        for (const bool red : {false, true})
            Load(DigitName(digit, red));
    LoadGame(STANDARD_PICTURES, STANDARD_WEAPONS);
    // An expansion adds to the standard set and doesn't replace it, apart from names that occur in
    // both.
    if (com_expansion_cindrath)
        LoadGame(CINDRATH_PICTURES, CINDRATH_WEAPONS);
    if (com_expansion_tavel)
        LoadGame(TAVEL_PICTURES);
}

const Picture& Sbar_Picture(std::string_view name) {
    // A name that was not loaded would dereference the end of the map. Pictures of an expansion
    // may be asked for only when that expansion is active.
    return *bar_pictures.find(name)->second;
}

const Picture& Sbar_WeaponPicture(std::string_view weapon, int row) {
    return Sbar_Picture(WeaponName(weapon, row));
}

int Sbar_ScreenX(int x) {
    // In deathmatch the bar sits at the left edge; otherwise it is centred, which on a screen 640
    // wide adds 160.
    return cl.game_type == GAME_DEATHMATCH ? x : x + (video_info.width - BAR_WIDTH) / 2;
}

int Sbar_ScreenY(int y) {
    // On a screen 480 high, 0 becomes 456. Negative values reach the inventory line above the bar.
    return y + video_info.height - BAR_HEIGHT;
}

void Sbar_PutPicture(int x, int y, const Picture& picture) {
    Sbar_PutPictureAlpha(x, y, picture, sbar_alpha.value);
}

void Sbar_PutPicture(int x, int y, std::string_view name) {
    Sbar_PutPicture(x, y, Sbar_Picture(name));
}

void Sbar_PutPictureAlpha(int x, int y, const Picture& picture, float alpha) {
    Draw_ImageAlpha(Sbar_ScreenX(x), Sbar_ScreenY(y), picture, alpha);
}

void Sbar_PutGlyph(int x, int y, int character) {
    Draw_Glyph(Sbar_ScreenX(x) + GLYPH_SIZE / 2, Sbar_ScreenY(y), character);
}

void Sbar_PutText(int x, int y, std::string_view text) {
    Draw_Text(Sbar_ScreenX(x), Sbar_ScreenY(y), text);
}

void Sbar_PutNumber(int x, int y, int value, bool red) {
    DrawDigits(Sbar_ScreenX(x), Sbar_ScreenY(y), value, red, sbar_alpha.value);
}

void Sbar_IntermissionDigits(int x, int y, int value) {
    DrawDigits(x, y, value, false, 1);
}

std::string Sbar_CountText(int count) {
    // Padded so that columns line up: 7 becomes two blanks and "7". The cut keeps longer counts
    // from running into the next column.
    return Com_Format("%3i", count).substr(0, NUMBER_DIGITS);
}

void Sbar_FillColors(int x, int y, int width, int top_height, int bottom_height, const ScoreboardEntry& player) {
    // The upper four bits of `colors` are the top colour and the lower four the bottom one: 0x4D
    // gives the shades 72 and 216.
    Draw_FillRect(x, y, width, top_height, Sbar_RowColour(player.colors >> 4));
    Draw_FillRect(x, y + top_height, width, bottom_height, Sbar_RowColour(player.colors));
}

std::vector<const ScoreboardEntry*> Sbar_SortPlayers() {
    std::vector<const ScoreboardEntry*> players;
    for (const ScoreboardEntry& player : std::span(cl.scores).first(static_cast<size_t>(cl.max_clients)))
        if (!player.name.empty())
            players.push_back(&player);
    // The stable sort leaves players with equal frags in the order of their slots, so they don't
    // swap places between calls. The pointers lead into cl.scores and are valid while it stays
    // unchanged in size and place.
    std::stable_sort(players.begin(), players.end(), [](const auto* a, const auto* b) { return a->frags > b->frags; });
    return players;
}

const ScoreboardEntry* Sbar_Viewer() {
    // Entity numbers of players start at 1 and the scores at 0, hence the subtraction.
    return cl.view_entity >= 1 && cl.view_entity <= cl.max_clients ? &cl.scores[cl.view_entity - 1] : nullptr;
}

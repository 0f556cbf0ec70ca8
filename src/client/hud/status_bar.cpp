// The status bar: armour, face, health and ammunition, and the inventory line above them.
#include "client/hud/status_bar.h"

#include "client/hud/bar_drawing.h"
#include "client/hud/scoreboard.h"
#include "client/screen.h"
#include "core/args.h"
#include "core/command.h"
#include "core/host_state.h"
#include "core/numbers.h"
#include "renderer/cvars.h"
#include "renderer/flat/font.h"
#include "world/view.h"

#include <algorithm>
#include <utility>

namespace {

// A picture that is shown while the player has an item.
struct Icon {
    // The number of the bit, not a mask: IsActiveWeapon shifts 1 by it. x and y are positions on
    // the bar, where y = 0 is the main bar and negative values lie above it.
    int bit;
    const char* picture;
    int x, y;
};
using Icons = std::span<const Icon>;

constexpr int ITEMS_Y = -16;

// Each entry's index equals its bit. PutCindrathMines relies on this when it takes the grenades'
// place from WEAPONS[BIT_GRENADES].
constexpr Icon WEAPONS[] = {
    {0, "shotgun", 0, ITEMS_Y},   {1, "sshotgun", 24, ITEMS_Y}, {2, "nailgun", 48, ITEMS_Y},
    {3, "snailgun", 72, ITEMS_Y}, {4, "rlaunch", 96, ITEMS_Y},  {5, "srlaunch", 120, ITEMS_Y},
    {6, "lightng", 144, ITEMS_Y},
};
constexpr Icon KEYS[] = {{17, "sb_key1", 192, ITEMS_Y}, {18, "sb_key2", 208, ITEMS_Y}};
constexpr Icon POWERUPS[] = {
    {BIT_INVISIBILITY, "sb_invis", 224, ITEMS_Y},
    {BIT_INVULNERABILITY, "sb_invuln", 240, ITEMS_Y},
    {BIT_SUIT, "sb_suit", 256, ITEMS_Y},
    {BIT_QUAD, "sb_quad", 272, ITEMS_Y},
};
constexpr Icon SIGILS[] = {
    {28, "sb_sigil1", 288, ITEMS_Y},
    {29, "sb_sigil2", 296, ITEMS_Y},
    {30, "sb_sigil3", 304, ITEMS_Y},
    {31, "sb_sigil4", 312, ITEMS_Y},
};
// These share one place, and PutFirstOwned stops at the first match, so the order decides which is
// shown if several bits are set.
constexpr Icon ARMORS[] = {{15, "sb_armor3", 0, 0}, {14, "sb_armor2", 0, 0}, {13, "sb_armor1", 0, 0}};
constexpr Icon AMMO[] = {
    {8, "sb_shells", 224, 0}, {9, "sb_nails", 224, 0}, {10, "sb_rocket", 224, 0}, {11, "sb_cells", 224, 0}};

constexpr Icon CINDRATH_WEAPONS[] = {{23, "laser", 176, ITEMS_Y}, {7, "mjolnir", 200, ITEMS_Y}};
// These lie on the main bar and are drawn by DrawMainBar, because the inventory line shows
// CINDRATH_ITEMS in place of the usual keys.
constexpr Icon CINDRATH_KEYS[] = {{17, "sb_key1", 209, 3}, {18, "sb_key2", 209, 12}};
constexpr Icon CINDRATH_ITEMS[] = {{24, "sb_wsuit", 288, ITEMS_Y}, {25, "sb_eshld", 304, ITEMS_Y}};

// These bits are those of the active weapon.
constexpr Icon TAVEL_WEAPONS[] = {
    {12, "r_lava", 48, ITEMS_Y},       {13, "r_superlava", 72, ITEMS_Y}, {14, "r_gren", 96, ITEMS_Y},
    {15, "r_multirock", 120, ITEMS_Y}, {16, "r_plasma", 144, ITEMS_Y},
};
constexpr Icon TAVEL_ITEMS[] = {{29, "r_shield1", 288, ITEMS_Y}, {30, "r_agrav1", 304, ITEMS_Y}};
// Tavel uses bits 13 to 15 for weapons, so its armours have other bits than in ARMORS. Bits 23 to
// 25 in turn mean other things in the cindrath tables, so tables of different games must not be
// mixed.
constexpr Icon TAVEL_ARMORS[] = {{25, "sb_armor3", 0, 0}, {24, "sb_armor2", 0, 0}, {23, "sb_armor1", 0, 0}};
constexpr Icon TAVEL_AMMO[] = {
    {7, "sb_shells", 224, 0},   {8, "sb_nails", 224, 0},     {9, "sb_rocket", 224, 0},     {10, "sb_cells", 224, 0},
    {26, "r_ammolava", 224, 0}, {27, "r_ammomulti", 224, 0}, {28, "r_ammoplasma", 224, 0},
};

constexpr int ARMOR_X = 24, FACE_X = 112, HEALTH_X = 136, AMMO_X = 248;
constexpr int FIRST_COUNT_X = 6, COUNT_SPACING = 48;          // of the ammunition counts
constexpr int LOW_HEALTH = 25, LOW_ARMOR = 25, LOW_AMMO = 10; // up to here a number is red
constexpr int INVULNERABLE_ARMOR = 666;

// Held true between +showscores and -showscores; Sbar_Render then shows the scores in place of the
// main bar.
bool sbar_show_scores = false;

bool IsActiveWeapon(int bit) {
    // The stat holds a mask with the weapon's bit: bit 4 matches a value of 16.
    return cl.stats[STAT_ACTIVE_WEAPON] == 1 << bit;
}

void PutOwned(Icons icons) {
    for (const Icon& icon : icons)
        if (CL_HasItem(icon.bit))
            Sbar_PutPicture(icon.x, icon.y, icon.picture);
}

// For icons that share a place, such as armour and ammunition. PutOwned draws every match and
// suits icons with places of their own.
void PutFirstOwned(Icons icons) {
    for (const Icon& icon : icons)
        if (CL_HasItem(icon.bit))
            return Sbar_PutPicture(icon.x, icon.y, icon.picture);
}

void PutCount(int x, int y, int count, int spacing, bool small_digits) {
    constexpr int SMALL_ZERO = 18;
    for (const char digit : Sbar_CountText(count)) {
        // A space draws nothing but still advances x, so the digits keep their columns. The small
        // digits start at glyph 18: '7' becomes 25.
        if (digit != ' ')
            Sbar_PutGlyph(x, y, small_digits ? digit - '0' + SMALL_ZERO : digit);
        x += spacing;
    }
}

// Picks the row of a weapon's picture. For one second after its item time the weapon flashes at
// ten steps a second, and this outranks being in hand: 0.35 s gives frame 3. An item time well
// ahead of the clock gives a negative frame and no flash.
int WeaponRow(int bit) {
    constexpr int FLASH_FRAMES_PER_SECOND = 10;
    const int frame = Com_TruncateToInt((cl.time - cl.item_times[bit]) * FLASH_FRAMES_PER_SECOND);
    if (frame >= 0 && frame < FLASH_FRAMES_PER_SECOND)
        return WEAPON_FIRST_FLASH + frame % WEAPON_FLASH_FRAMES;
    return IsActiveWeapon(bit) ? WEAPON_ACTIVE : WEAPON_OWNED;
}

void PutWeapons(Icons weapons, float alpha) {
    for (const Icon& weapon : weapons)
        if (CL_HasItem(weapon.bit))
            Sbar_PutPictureAlpha(weapon.x, weapon.y, Sbar_WeaponPicture(weapon.picture, WeaponRow(weapon.bit)), alpha);
}

// Mines share the grenades' place, which shows whichever of the two is flashing or in hand.
void PutCindrathMines() {
    if (!CL_HasItem(BIT_CINDRATH_MINES))
        return;
    // Any row but WEAPON_OWNED means flashing or in hand. If this holds for both weapons the
    // grenades win; if for neither, the mines' picture is used.
    const bool grenades_in_front = CL_HasItem(BIT_GRENADES) && WeaponRow(BIT_GRENADES) != WEAPON_OWNED;
    const char* name = grenades_in_front ? "gren_prox" : CL_HasItem(BIT_GRENADES) ? "prox_gren" : "prox";
    const int row = WeaponRow(grenades_in_front ? BIT_GRENADES : BIT_CINDRATH_MINES);
    Sbar_PutPicture(WEAPONS[BIT_GRENADES].x, ITEMS_Y, Sbar_WeaponPicture(name, row));
}

const char* InventoryBackground() {
    if (!com_expansion_tavel)
        return "ibar";
    // Compares masks: bit 12 gives 4096, so the first background appears when the active weapon's
    // value is at least that.
    return cl.stats[STAT_ACTIVE_WEAPON] >= 1 << TAVEL_WEAPONS[0].bit ? "r_invbar1" : "r_invbar2";
}

void PutAllWeapons() {
    PutWeapons(WEAPONS, sbar_weaponsalpha.value);
    if (com_expansion_cindrath) {
        PutWeapons(CINDRATH_WEAPONS, sbar_alpha.value);
        PutCindrathMines();
    }
    // Must follow the ordinary weapons, since these icons use the same places, x = 48 to 144, and
    // cover the one beneath.
    if (com_expansion_tavel)
        for (const Icon& weapon : TAVEL_WEAPONS)
            if (IsActiveWeapon(weapon.bit))
                Sbar_PutPicture(weapon.x, weapon.y, weapon.picture);
}

void Sbar_InventoryBar() {
    // The background comes first, as everything after it is drawn on top.
    Sbar_PutPicture(0, -BAR_HEIGHT, InventoryBackground());
    PutAllWeapons();
    // Needs the four ammunition stats to be consecutive, from shells to cells; the counts then
    // start at x = 6, 54, 102 and 150.
    for (int stat = STAT_SHELLS; stat <= STAT_CELLS; stat++)
        PutCount(FIRST_COUNT_X + COUNT_SPACING * (stat - STAT_SHELLS), -BAR_HEIGHT, cl.stats[stat], GLYPH_SIZE, true);
    PutOwned(com_expansion_cindrath ? Icons(CINDRATH_ITEMS) : KEYS);
    PutOwned(POWERUPS);
    // The two arrays differ in length. Without the Icons conversion both would decay to pointers,
    // which have no length and cannot become a span.
    PutOwned(com_expansion_tavel ? Icons(TAVEL_ITEMS) : SIGILS);
}

std::string FaceName() {
    // The pair must be tested before either power alone, or its own face would never be reached.
    // Quad in turn hides a single one of the two.
    if (CL_HasItem(BIT_INVISIBILITY) && CL_HasItem(BIT_INVULNERABILITY))
        return "face_inv2";
    if (CL_HasItem(BIT_QUAD))
        return "face_quad";
    if (CL_HasItem(BIT_INVISIBILITY))
        return "face_invis";
    if (CL_HasItem(BIT_INVULNERABILITY))
        return "face_invul2";
    constexpr int FACES = 5, HEALTH_PER_FACE = 20;
    // Lower health gives a higher face number: 100 is clamped from 5 to 4 and gives face1, 45
    // gives level 2 and face3, and below 20 it is face5. The clamp also covers negative health.
    const int level = std::clamp(cl.stats[STAT_HEALTH] / HEALTH_PER_FACE, 0, FACES - 1);
    return (cl.face_anim_time >= cl.time ? "face_p" : "face") + std::to_string(FACES - level);
}

void PutTeamBox(const ScoreboardEntry& player) {
    constexpr int TOP = 3, WIDTH = 22, HALF_HEIGHT = 9, FRAGS_X = 109, DIGIT_SPACING = 7;
    Sbar_PutPicture(FACE_X, 0, "r_teambord");
    Sbar_FillColors(Sbar_ScreenX(FACE_X + 1), Sbar_ScreenY(TOP), WIDTH, HALF_HEIGHT, HALF_HEIGHT, player);
    const bool first_color = player.colors >> 4 == 0; // too pale for the plain digits
    PutCount(FRAGS_X, TOP, player.frags, DIGIT_SPACING, first_color);
}

// In tavel's games with flags, the team's colours and the player's frags take the face's place.
void Sbar_FaceBox() {
    constexpr int BEFORE_FLAG_GAMES = 3, AFTER_FLAG_GAMES = 7;
    // Both limits are excluded, so whole teamplay values of 4, 5 and 6 count as flag games.
    const bool flag_game = com_expansion_tavel && cl.max_clients > 1 && teamplay.value > BEFORE_FLAG_GAMES &&
                           teamplay.value < AFTER_FLAG_GAMES;
    // Without a viewer's entry there are no colours or frags to show, so even a flag game falls
    // back to the face.
    if (const ScoreboardEntry* viewer = Sbar_Viewer(); flag_game && viewer)
        PutTeamBox(*viewer);
    else
        Sbar_PutPicture(FACE_X, 0, FaceName());
}

void PutArmor() {
    if (CL_HasItem(BIT_INVULNERABILITY)) {
        Sbar_PutNumber(ARMOR_X, 0, INVULNERABLE_ARMOR, true);
        Sbar_PutPicture(0, 0, "disc");
    } else {
        Sbar_PutNumber(ARMOR_X, 0, cl.stats[STAT_ARMOR], cl.stats[STAT_ARMOR] <= LOW_ARMOR);
        // Works without an Icons conversion because both arrays have three entries and so the same
        // type; an entry added to just one of them would stop this compiling.
        PutFirstOwned(com_expansion_tavel ? TAVEL_ARMORS : ARMORS);
    }
}

void DrawMainBar() {
    Sbar_PutPicture(0, 0, "sbar");
    if (com_expansion_cindrath)
        PutOwned(CINDRATH_KEYS);
    PutArmor();
    Sbar_FaceBox();
    Sbar_PutNumber(HEALTH_X, 0, cl.stats[STAT_HEALTH], cl.stats[STAT_HEALTH] <= LOW_HEALTH);
    PutFirstOwned(com_expansion_tavel ? Icons(TAVEL_AMMO) : AMMO);
    Sbar_PutNumber(AMMO_X, 0, cl.stats[STAT_AMMO], cl.stats[STAT_AMMO] <= LOW_AMMO);
}

} // namespace

void Sbar_LoadPics() {
    static bool loaded = false;
    // exchange returns the old value, so the first call goes on and later ones leave before
    // loading the pictures or adding the commands again.
    if (std::exchange(loaded, true))
        return;
    Sbar_LoadPictureSet();
    Cmd_AddCommand("+showscores", [] { sbar_show_scores = true; });
    Cmd_AddCommand("-showscores", [] { sbar_show_scores = false; });
}

// Draws the parts that the number of status lines allows: the inventory line needs more than
// BAR_HEIGHT, the main bar anything but 0. Nothing is drawn while the console fills the screen.
void Sbar_Render() {
    if (scr_console_height == static_cast<float>(video_info.height))
        return;
    if (scr_status_lines > BAR_HEIGHT) {
        Sbar_InventoryBar();
        if (cl.max_clients != 1)
            Sbar_FragsBar();
    }
    // Held scores or a dead player replace the main bar, and do so even when there are no status
    // lines.
    if (sbar_show_scores || cl.stats[STAT_HEALTH] <= 0) {
        Sbar_PutPicture(0, 0, "scorebar");
        Sbar_ScoreOverlay();
    } else if (scr_status_lines != 0) {
        DrawMainBar();
    }
    // Independent of the branches above; Sbar_SideRanking itself returns when the screen is too
    // narrow or the lines are too few.
    if (cl.game_type == GAME_DEATHMATCH)
        Sbar_SideRanking();
}

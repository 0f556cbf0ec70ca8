// The screen for the host's name and the player's name and colours.
#include "client/cvars.h"
#include "client/menu/drawing.h"
#include "client/menu/screens.h"
#include "core/command_buffer.h"
#include "core/numbers.h"
#include "net/net.h"

namespace {

// Edits the host's name, the player's name and two colours on a working copy, and applies them
// only when the last row is chosen. PrepareSetup fills two equal copies from the cvars, the keys
// change just `edited`, and AcceptSetup compares it with `unedited` to send what differs. Leaving
// the screen another way discards the edits, since the next opening reads the cvars again.
enum SetupRow { ROW_HOSTNAME, ROW_NAME, ROW_SHIRT, ROW_PANTS, ROW_ACCEPT, NUM_SETUP_ROWS };
constexpr int SETUP_ROW_Y[NUM_SETUP_ROWS] = {40, 56, 80, 104, 140};
// Covers only the first four rows, because the accept row is drawn as a field with its own text.
constexpr const char* SETUP_LABELS[] = {"Hostname", "Your name", "Shirt color", "Pants color"};
constexpr size_t MAX_NAME_LENGTH = 15;
constexpr int NUM_PLAYER_COLORS = 14;

struct PlayerSetup {
    std::string host_name, name;
    int top = 0, bottom = 0;
};
PlayerSetup edited, unedited;
int menu_setup_cursor = ROW_ACCEPT;

// Both copies hold the shortened names, so a name longer than 15 characters does not count as
// changed until it is edited. One number packs the two colours, four bits each: 77 is 4 × 16 + 13,
// giving top 4 and bottom 13.
void PrepareSetup() {
    const int colors = Com_TruncateToInt(cl_color.value);
    unedited = {std::string(hostname.text).substr(0, MAX_NAME_LENGTH),
                std::string(cl_name.text).substr(0, MAX_NAME_LENGTH), colors >> 4 & 0xf, colors & 0xf};
    edited = unedited;
}

void DrawSetup() {
    constexpr int LABEL_X = 64, FIELD_X = 168, FIELD_WIDTH = MAX_NAME_LENGTH + 1;
    Menu_DrawPlaqueAndTitle(MULTIPLAYER_TITLE);
    for (size_t row = 0; row < std::size(SETUP_LABELS); row++)
        Menu_DrawAltText(LABEL_X, SETUP_ROW_Y[row], SETUP_LABELS[row]);
    Menu_DrawField(FIELD_X, SETUP_ROW_Y[ROW_HOSTNAME], FIELD_WIDTH, edited.host_name,
                   menu_setup_cursor == ROW_HOSTNAME);
    Menu_DrawField(FIELD_X, SETUP_ROW_Y[ROW_NAME], FIELD_WIDTH, edited.name, menu_setup_cursor == ROW_NAME);
    Menu_DrawField(LABEL_X + GLYPH_SIZE, SETUP_ROW_Y[ROW_ACCEPT], 14, "Accept Changes");
    Menu_DrawPicture(160, 64, "gfx/bigbox.lmp");
    Menu_DrawRecoloredPicture(172, 72, "gfx/menuplyr.lmp", edited.top, edited.bottom);
    Menu_DrawRowCursor(LABEL_X - GLYPH_SIZE, SETUP_ROW_Y[menu_setup_cursor]);
}

// Relies on the two text rows coming first in SetupRow. On other rows the key is left to the
// shared handling.
bool EditName(int key) {
    return menu_setup_cursor <= ROW_NAME &&
           Menu_EditField(menu_setup_cursor == ROW_NAME ? edited.name : edited.host_name, MAX_NAME_LENGTH, key);
}

// Also reached by Enter on the name rows, where it does nothing. Colours wrap within 0 to 13, so a
// step up from 13 gives 0 and a step down from 0 gives 13.
void StepColor(int row, int direction) {
    if (row != ROW_SHIRT && row != ROW_PANTS)
        return;
    Menu_Play(MenuSound::Change);
    int& color = row == ROW_SHIRT ? edited.top : edited.bottom;
    color = Menu_Wrap(color + direction, NUM_PLAYER_COLORS);
}

// Unchanged values are not sent, so accepting without an edit only returns to the multiplayer
// menu.
void AcceptSetup() {
    if (edited.name != unedited.name)
        Cbuf_AddText(Com_Format("name \"%s\"\n", Com_Quotable(edited.name).c_str()));
    if (edited.host_name != unedited.host_name)
        Cvar_Set(hostname.name, edited.host_name);
    if (edited.top != unedited.top || edited.bottom != unedited.bottom)
        Cbuf_AddText(Com_Format("color %i %i\n", edited.top, edited.bottom));
    Menu_Open(MENU_MULTIPLAYER);
}

} // namespace

const MenuScreen PLAYER_SETUP_SCREEN{
    .draw = DrawSetup,
    .prepare = PrepareSetup,
    .parent = MENU_MULTIPLAYER,
    .cursor = &menu_setup_cursor,
    .rows = NUM_SETUP_ROWS,
    .intercept = EditName,
    .choose = [](int row) { row == ROW_ACCEPT ? AcceptSetup() : StepColor(row, 1); },
    .adjust = StepColor,
};

// The single-player menu, and the slots that games are saved to and loaded from.
#include "client/menu/drawing.h"
#include "client/menu/screens.h"
#include "client/screen.h"
#include "core/command_buffer.h"
#include "core/files/file_system.h"
#include "server/server.h"
#include "world/client_state.h"
#include "world/view.h"

#include <algorithm>

namespace {

// Runs the single-player menu and the two slot screens behind it. Choosing a row queues console
// commands for a new game or opens the load or save screen. Both slot screens are built by
// SlotScreen and share one slot table and one cursor, and the table is read from disk again
// whenever either screen is prepared. Loading and saving themselves are left to the console
// commands queued here. The row count must stay last in the enum, since it is derived from the
// rows before it.
enum SinglePlayerRow { ROW_NEW_GAME, ROW_LOAD, ROW_SAVE, NUM_SINGLE_PLAYER_ROWS };
int menu_sp_cursor = ROW_NEW_GAME;

constexpr int NUM_SAVE_SLOTS = 20;
// The defaults describe a slot without a file, which is what ReadSlot returns when the file can't
// be opened.
struct SaveSlot {
    FixedString<39> text = "--- UNUSED SLOT ---";
    bool loadable = false;
};
std::array<SaveSlot, NUM_SAVE_SLOTS> menu_slots;
int menu_slot_cursor = 0;

void StartNewGame() {
    // The question comes up only while a local server is running. Declining it returns before
    // anything has changed.
    if (sv_state.active && !SCR_AskYesNo("Are you sure you want to\nstart a new game?\n"))
        return;
    key_dest = KEYDEST_GAME;
    // Queued ahead of the other commands, so that the running game ends before maxplayers and map
    // take effect.
    if (sv_state.active)
        Cbuf_AddText("disconnect\n");
    Cbuf_AddText("maxplayers 1\nmap start\n");
}

void ChooseSinglePlayer(int row) {
    menu_enter_sound = true;
    if (row == ROW_NEW_GAME)
        StartNewGame();
    else if (row == ROW_LOAD)
        Menu_Open(MENU_LOAD);
    else
        Menu_OpenSave();
}

// A saved game begins with its version, and a comment that has '_' for every blank.
SaveSlot ReadSlot(int number) {
    // Enough of the file for the list; the version and the comment are looked for in these bytes
    // alone.
    constexpr int HEADER_BYTES = 128;
    std::optional<FileStream> file = FileStream::Open(com_game_directory + Com_Format("/s%i.sav", number));
    if (!file)
        return {};
    const Bytes header = file->Read(HEADER_BYTES);
    std::string_view rest = Com_UpToNul(AsText(header));
    // Drops the version, so that the next word is the comment. From "5 the_hall__kills:_3" the
    // slot shows "the hall  kills: 3".
    Com_TakeWord(rest);
    std::string comment(Com_TakeWord(rest));
    std::replace(comment.begin(), comment.end(), '_', ' ');
    return {comment, true};
}

// Overwrites every entry, so a slot whose file has gone returns to the unused text.
void Menu_ScanSaveSlots() {
    for (int number = 0; number < NUM_SAVE_SLOTS; number++)
        menu_slots[number] = ReadSlot(number);
}

void DrawSlots(std::string_view title_path) {
    Menu_DrawTitle(title_path);
    for (int number = 0; number < NUM_SAVE_SLOTS; number++)
        Menu_DrawAltText(16, MENU_LIST_TOP + number * GLYPH_SIZE, menu_slots[number].text);
    Menu_DrawRowCursor(8, MENU_LIST_TOP + menu_slot_cursor * GLYPH_SIZE);
}

// The sound plays for an unused slot too, but then the menu stays open and nothing is loaded.
void LoadFromSlot(int number) {
    Menu_Play(MenuSound::Choose);
    if (!menu_slots[number].loadable)
        return;
    Menu_Close();
    SCR_EnterLoadingScreen();
    Cbuf_AddText(Com_Format("load s%i\n", number));
}

// Needs no loadable check as loading does, because an unused slot is a valid target.
void SaveToSlot(int number) {
    Menu_Close();
    Cbuf_AddText(Com_Format("save s%i\n", number));
}

// Both screens point at the same cursor, so the slot last picked on one is where the other starts.
constexpr MenuScreen SlotScreen(void (*draw)(), void (*choose)(int number)) {
    return {.draw = draw,
            .prepare = Menu_ScanSaveSlots,
            .parent = MENU_SINGLEPLAYER,
            .cursor = &menu_slot_cursor,
            .rows = NUM_SAVE_SLOTS,
            .sideways_moves = true,
            .choose = choose};
}

} // namespace

const MenuScreen SINGLEPLAYER_SCREEN{
    .draw = [] { Menu_DrawPictureList("gfx/ttl_sgl.lmp", "gfx/sp_menu.lmp", menu_sp_cursor); },
    .parent = MENU_MAIN,
    .cursor = &menu_sp_cursor,
    .rows = NUM_SINGLE_PLAYER_ROWS,
    .choose = ChooseSinglePlayer,
};

// The lambda captures nothing, so it converts to the plain function pointer that SlotScreen takes.
const MenuScreen LOAD_SCREEN = SlotScreen([] { DrawSlots("gfx/p_load.lmp"); }, LoadFromSlot);
const MenuScreen SAVE_SCREEN = SlotScreen([] { DrawSlots("gfx/p_save.lmp"); }, SaveToSlot);

// Does nothing unless a local game with a single client slot is running and no intermission is on.
void Menu_OpenSave() {
    if (sv_state.active && cl.intermission == Intermission::None && sv_persist.max_clients == 1)
        Menu_Open(MENU_SAVE);
}

// The screen that tells the game logic which class the player has chosen.
#include "client/menu/drawing.h"
#include "client/menu/screens.h"
#include "core/command_buffer.h"
#include "core/text.h"

namespace {

// Shows one class picture at a time, with the cursor row as index into the pictures. Choosing a
// row closes the menu and queues the impulse for that class.
constexpr const char* CLASS_PICTURES[] = {
    "gfx/mech/mech3.lmp", "gfx/mech/spider3.lmp", "gfx/mech/fallen3.lmp", "gfx/mech/harv3.lmp",
    "gfx/mech/zepe3.lmp", "gfx/mech/herc3.lmp",   "gfx/mech/mamu3.lmp",   "gfx/mech/heav3.lmp",
};
constexpr int FIRST_CLASS_IMPULSE = 33;
int menu_class_cursor = 0;

void DrawClass() {
    Menu_DrawAltText(16, 22, ".:: Select your Class ::.");
    Menu_DrawCentered(60, CLASS_PICTURES[menu_class_cursor]);
}

void ChooseClass(int row) {
    menu_enter_sound = true;
    Menu_Close();
    // Row 0 sends impulse 33 and row 7 sends impulse 40, so reordering the pictures changes which
    // impulse each one sends.
    Cbuf_AddText(Com_Format("impulse %i\n", FIRST_CLASS_IMPULSE + row));
}

} // namespace

const MenuScreen CLASS_SCREEN{
    .draw = DrawClass,
    .cursor = &menu_class_cursor,
    .rows = std::size(CLASS_PICTURES),
    .choose = ChooseClass,
    .adjust = [](int, int) { Menu_Play(MenuSound::Change); },
};

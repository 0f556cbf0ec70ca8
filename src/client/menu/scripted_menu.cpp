// The scripted menu: its cvars, the commands that steer it, and its drawing.
#include "client/menu/scripted_menu.h"

#include "core/command.h"
#include "core/command_buffer.h"
#include "core/cvar.h"
#include "core/numbers.h"
#include "renderer/flat/draw.h"
#include "renderer/flat/font.h"
#include "resources/picture.h"

#include <cmath>

namespace {

// Draws a small menu whose texts, commands, size and picture all come from cvars, so that scripts
// can fill it. Console commands move the selection, change the scale, run the selected item's
// command or clear the items. XMenu_Setup must register the cvars and commands before any of this
// can be used, and XMenu_Draw then shows the menu whenever menu_mode is on.
constexpr int MAX_ITEMS = 9;

// Text 0 is the title, and command 0 belongs to nothing.
cvar item_texts[MAX_ITEMS + 1] = {{"menu_0", ""}, {"menu_1", ""}, {"menu_2", ""}, {"menu_3", ""}, {"menu_4", ""},
                                  {"menu_5", ""}, {"menu_6", ""}, {"menu_7", ""}, {"menu_8", ""}, {"menu_9", ""}};
cvar item_commands[MAX_ITEMS + 1] = {{"xmenu_0", ""}, {"xmenu_1", ""}, {"xmenu_2", ""}, {"xmenu_3", ""},
                                     {"xmenu_4", ""}, {"xmenu_5", ""}, {"xmenu_6", ""}, {"xmenu_7", ""},
                                     {"xmenu_8", ""}, {"xmenu_9", ""}};
cvar menu_select{"menu_select", "0"};
cvar menu_mode{"menu_mode", "0"};
cvar menu_items{"menu_items", "0"};
cvar menu_scale{"menu_scale", "2"};
cvar menu_image{"menu_image", "gfx/menu.tga"};

// These are multiplied by menu_scale.
constexpr float BACKGROUND_WIDTH = 160, BACKGROUND_HEIGHT = 102.5f, TEXT_X = 32.5f, LINE_HEIGHT = 6, TEXT_SCALE = 4;
// Not scaled, so the title keeps its height while the lines below it spread out.
constexpr float TITLE_Y = 20;
constexpr Color BACKGROUND_COLOR{1, 1, 1, 0.9f}, TITLE_COLOR{0.5f, 1, 0.5f}, ITEM_COLOR{0.4f, 1, 0.4f};
constexpr std::string_view POINTER = "\x8d";

// 0 when the selection names no item.
int SelectedItem() {
    // A fraction is dropped, so 2.7 selects item 2, while 0 and 10 select nothing.
    const int item = Com_TruncateToInt(menu_select.value);
    return item >= 1 && item <= MAX_ITEMS ? item : 0;
}

// Going up from item 1 wraps to the last item, as given by menu_items.
void XMenu_UpCommand() {
    Cvar_SetNumber(menu_select.name, menu_select.value - 1 < 1 ? menu_items.value : menu_select.value - 1);
}

// Going down from the last item wraps to 1.
void XMenu_DownCommand() {
    Cvar_SetNumber(menu_select.name, menu_select.value + 1 > menu_items.value ? 1 : menu_select.value + 1);
}

void XMenu_BigCommand() {
    Cvar_SetNumber(menu_scale.name, menu_scale.value + 1);
}

// A scale of 2 becomes 1, and 1 stays as it is.
void XMenu_SmallCommand() {
    if (menu_scale.value > 1)
        Cvar_SetNumber(menu_scale.name, menu_scale.value - 1);
}

// The selection has to lie within both menu_items and the nine slots, as menu_items can be set
// higher than 9. The newline ends the command in the buffer.
void XMenu_ExecCommand() {
    if (menu_mode.IsOn() && menu_select.value <= menu_items.value && SelectedItem() != 0)
        Cbuf_AddText(std::string(item_commands[SelectedItem()].text) + "\n");
}

// Empties the title and items but leaves the selection, mode, item count and scale alone.
void XMenu_ClearCommand() {
    for (int item = 0; item <= MAX_ITEMS; item++) {
        Cvar_Set(item_texts[item].name, "");
        Cvar_Set(item_commands[item].name, "");
    }
}

// Draws nothing if the picture cannot be had, and the texts still appear.
void XMenu_DrawImage(std::string_view path, ScreenRect where, Color color) {
    if (const Picture* picture = Draw_TryCachePic(path))
        Draw_Quad(Draw_State2D(picture->texture_number), where, {}, color);
}

// Text is cut to 100 characters. The glyph size is a whole number: a menu_scale of 2 gives 8, and
// 1.3 gives 5.
void XMenu_DrawText(float x, float y, std::string_view text, Color color = {}) {
    constexpr size_t MAX_LENGTH = 100;
    Draw_TextScaled(Com_TruncateToInt(x), Com_TruncateToInt(y), text.substr(0, MAX_LENGTH),
                    Com_TruncateToInt(TEXT_SCALE * menu_scale.value), color);
}

} // namespace

void XMenu_Setup() {
    for (cvar& text : item_texts)
        Cvar_RegisterVariable(text);
    Cvar_RegisterVariables({&menu_select, &menu_mode, &menu_items, &menu_scale, &menu_image});
    for (cvar& command : item_commands)
        Cvar_RegisterVariable(command);
    Cmd_AddCommands({
        {"menu_up", XMenu_UpCommand},
        {"menu_down", XMenu_DownCommand},
        {"menu_big", XMenu_BigCommand},
        {"menu_small", XMenu_SmallCommand},
        {"menu_exec", XMenu_ExecCommand},
        {"menu_clear", XMenu_ClearCommand},
    });
}

void XMenu_Draw() {
    if (!menu_mode.IsOn())
        return;
    const float scale = menu_scale.value, x = std::trunc(TEXT_X * scale), line_height = LINE_HEIGHT * scale;
    XMenu_DrawImage(menu_image.text, {0, 0, BACKGROUND_WIDTH * scale, BACKGROUND_HEIGHT * scale}, BACKGROUND_COLOR);

    XMenu_DrawText(x, TITLE_Y, item_texts[0].text, TITLE_COLOR);
    // Leaves a blank line below the title. At scale 2 a line is 12 high, so the title is at 20, y
    // starts at 32 and item 1 is drawn at 44.
    float y = std::trunc(TITLE_Y + line_height);
    for (int item = 1; item <= MAX_ITEMS; item++) {
        y = std::trunc(y + line_height);
        XMenu_DrawText(x, y, item_texts[item].text, ITEM_COLOR);
    }

    if (!menu_select.IsOn())
        return;
    // Follows the same layout as the loop: at scale 2, item 1 gives 12 × 2 + 20 = 44.
    const float selected_y = line_height * (menu_select.value + 1) + TITLE_Y;
    // Draws the selected item a second time over the first, now in the default color, which sets
    // it apart from the others.
    if (SelectedItem() != 0)
        XMenu_DrawText(x, selected_y, item_texts[SelectedItem()].text);
    // The pointer stands one glyph width to the left of the text, 8 at scale 2.
    XMenu_DrawText(x - TEXT_SCALE * scale, selected_y, POINTER);
}

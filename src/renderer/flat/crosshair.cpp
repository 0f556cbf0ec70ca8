// The crosshairs and their script.
#include "renderer/flat/crosshair.h"

#include "core/text.h"
#include "renderer/flat/draw.h"
#include "resources/image.h"
#include "resources/script_reader.h"
#include "resources/texture.h"
#include "world/view.h"

namespace {

// Keeps a table of crosshair styles, each a texture with a size and a colour, and draws one around
// the middle of the screen. Draw_LoadCrosshairScript builds the plus sign first, then either gives
// it to all slots or fills the table block by block from the script. Draw_CrosshairImage just
// reads the table, so loading has to come first; a slot that nothing has set has size 0 and shows
// nothing.
constexpr int BUILTIN_SLOT = 1;
constexpr int BUILTIN_SIZE = 32;
constexpr int CORNER_LEFT_OF_MIDDLE = 16, CORNER_ABOVE_MIDDLE = 8;

struct CrosshairSlot {
    int texture = 0;
    float xsize = 0, ysize = 0;
    float red = 0, green = 0, blue = 0, alpha = 0;
};

constexpr std::pair<std::string_view, float CrosshairSlot::*> FIELDS[] = {
    {"alpha", &CrosshairSlot::alpha}, {"xsize", &CrosshairSlot::xsize}, {"ysize", &CrosshairSlot::ysize},
    {"red", &CrosshairSlot::red},     {"green", &CrosshairSlot::green}, {"blue", &CrosshairSlot::blue},
};

std::array<CrosshairSlot, NUM_CROSSHAIR_SLOTS> crosshair_slots;

bool IsSlot(int number) {
    return number >= 0 && number < NUM_CROSSHAIR_SLOTS;
}

int LoadPlusSign() {
    constexpr uint8_t PLUS_ALPHA = 214;
    // The arms are two texels thick, 15 and 16, and ten long, 11 to 20, which centres the plus in
    // the 32 by 32 image.
    const auto across_arm = [](int i) { return i == 15 || i == 16; };
    const auto along_arm = [](int i) { return i >= 11 && i <= 20; };
    TexelImage image(BUILTIN_SIZE, BUILTIN_SIZE);
    for (int y = 0; y < BUILTIN_SIZE; y++) {
        for (int x = 0; x < BUILTIN_SIZE; x++) {
            const bool on_plus = (across_arm(x) && along_arm(y)) || (across_arm(y) && along_arm(x));
            image.Row(y)[static_cast<size_t>(x)] = {255, 255, 255, on_plus ? PLUS_ALPHA : uint8_t{0}};
        }
    }
    return GL_LoadTexture("crosshair1", image.View(), {.mipmap = true, .alpha = true});
}

void ReadSetting(ScriptReader& script, CrosshairSlot& slot) {
    const std::string name = script.Word();
    const float number = script.Number();
    // An unknown name changes no field, but its number has been read by then, so the script stays
    // in step.
    for (const auto& [field_name, field] : FIELDS)
        if (Com_EqualsNoCase(name, field_name))
            slot.*field = number;
}

void ReadBlock(ScriptReader& script, CrosshairSlot& slot) {
    while (const std::optional<std::string> keyword = script.NextKeyword()) {
        if (keyword == "file")
            slot.texture = GL_TextureFromImageFile(script.Word(), {.mipmap = true});
        else if (keyword == "set")
            ReadSetting(script, slot);
    }
}

} // namespace

void Draw_LoadCrosshairScript() {
    const int plus_sign = LoadPlusSign();
    ScriptReader script("scripts/crosshair.txt", "crosshair script");
    if (!script.WasFound()) {
        crosshair_slots.fill({plus_sign, BUILTIN_SIZE, BUILTIN_SIZE, 1, 1, 1, 1});
        return;
    }
    crosshair_slots[BUILTIN_SLOT].texture = plus_sign;

    int number = 0; // a block without a name goes on with the slot before it
    CrosshairSlot ignored;
    while (const std::optional<std::string> name = script.NextBlock()) {
        // Just the first character counts: "3" gives 3, while a letter such as "a" gives 49, which
        // is no slot, and its block is read into `ignored`.
        if (!name->empty())
            number = name->front() - '0';
        ReadBlock(script, IsSlot(number) ? crosshair_slots[static_cast<size_t>(number)] : ignored);
    }
}

void Draw_CrosshairImage(int slot) {
    if (!IsSlot(slot))
        return;
    const CrosshairSlot& style = crosshair_slots[static_cast<size_t>(slot)];
    const int middle_x = video_info.width / 2, middle_y = video_info.height / 2;
    // The corner's offset is fixed, whatever the size of the crosshair: on a 640 by 480 screen it
    // is at 304, 232.
    const auto x = static_cast<float>(middle_x - CORNER_LEFT_OF_MIDDLE);
    const auto y = static_cast<float>(middle_y - CORNER_ABOVE_MIDDLE);
    Draw_Quad(Draw_State2D(style.texture, TexEnv::Modulate), {x, y, style.xsize, style.ysize}, {},
              {style.red, style.green, style.blue, style.alpha});
}

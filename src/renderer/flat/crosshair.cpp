// The crosshairs and their script.
#include "renderer/flat/crosshair.h"

#include "core/console.h"
#include "core/files/file_system.h"
#include "core/numbers.h"
#include "core/text.h"
#include "renderer/flat/draw.h"
#include "resources/image.h"
#include "resources/texture.h"
#include "world/view.h"

namespace {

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

// Empty at the end of the text.
std::string_view NextWord(std::string_view& text) {
    const auto start = std::find_if_not(text.begin(), text.end(), Com_IsBlank);
    const auto end = std::find_if(start, text.end(), Com_IsBlank);
    text = {end, text.end()};
    return {start, end};
}

void ReadSetting(std::string_view& text, CrosshairSlot& slot) {
    const std::string_view name = NextWord(text);
    const auto number = static_cast<float>(Com_DecimalReal(NextWord(text)));
    for (const auto& [field_name, field] : FIELDS)
        if (Com_EqualsNoCase(name, field_name))
            slot.*field = number;
}

void ReadBlock(std::string_view& text, CrosshairSlot& slot) {
    for (std::string_view word = NextWord(text); !word.empty() && word != "}"; word = NextWord(text)) {
        if (Com_EqualsNoCase(word, "file"))
            slot.texture = GL_TextureFromImageFile(NextWord(text), {.mipmap = true});
        else if (Com_EqualsNoCase(word, "set"))
            ReadSetting(text, slot);
    }
}

void ReadScript(std::string_view text) {
    int number = 0;
    CrosshairSlot ignored;
    for (std::string_view word = NextWord(text); !word.empty(); word = NextWord(text)) {
        if (word == "{")
            ReadBlock(text, IsSlot(number) ? crosshair_slots[static_cast<size_t>(number)] : ignored);
        else
            number = word.front() - '0';
    }
}

} // namespace

void Draw_LoadCrosshairScript() {
    const int plus_sign = LoadPlusSign();
    auto file = COM_FindFile("scripts/crosshair.txt");
    if (!file) {
        Con_Write(" &f9000 *Failed to load crosshair script &r\n");
        crosshair_slots.fill({plus_sign, BUILTIN_SIZE, BUILTIN_SIZE, 1, 1, 1, 1});
        return;
    }
    Con_Write(" *Loaded crosshair script\n");
    crosshair_slots[BUILTIN_SLOT].texture = plus_sign;
    ReadScript(AsText(file->ReadRest()));
}

void Draw_CrosshairImage(int slot) {
    if (!IsSlot(slot))
        return;
    const CrosshairSlot& style = crosshair_slots[static_cast<size_t>(slot)];
    const int middle_x = video_info.width / 2, middle_y = video_info.height / 2;
    const auto x = static_cast<float>(middle_x - CORNER_LEFT_OF_MIDDLE);
    const auto y = static_cast<float>(middle_y - CORNER_ABOVE_MIDDLE);
    Draw_Quad(Draw_State2D(style.texture, TexEnv::Modulate), {x, y, style.xsize, style.ysize}, {},
              {style.red, style.green, style.blue, style.alpha});
}

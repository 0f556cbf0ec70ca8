// The colour shifts, and their mix.
#include "client/tint.h"

#include "client/cvars.h"
#include "core/command.h"
#include "core/host_state.h"
#include "core/numbers.h"
#include "resources/brush.h"
#include "world/client_state.h"
#include "world/view.h"

#include <utility>

namespace {

// Keeps four colour shifts in cl.color_shifts and mixes them into one translucent colour. Messages
// and commands write the contents, damage and bonus slots; V_ApplyTints refreshes the powerup slot
// and fades damage and bonus. The contents slot does not fade: it holds until V_ContentsTint sets
// it again.
constexpr ColorShift WATER_SHIFT{{130, 80, 50}, 64}, SLIME_SHIFT{{0, 25, 5}, 150}, LAVA_SHIFT{{255, 80, 0}, 150};
constexpr ColorShift BONUS_SHIFT{{215, 186, 69}, 50};
constexpr Vec3 BLOOD_COLOR{255, 0, 0}, SOME_ARMOR_COLOR{220, 50, 50}, MOSTLY_ARMOR_COLOR{200, 100, 100};
constexpr int PERCENT_PER_DAMAGE = 3, MAX_DAMAGE_PERCENT = 150;
constexpr double DAMAGE_FADE = 150, BONUS_FADE = 100; // percent a second

struct PowerupShift {
    ItemBit item;
    ColorShift shift;
};

// The first that the player holds is shown.
constexpr PowerupShift POWERUP_SHIFTS[] = {
    {BIT_QUAD, {{0, 0, 255}, 30}},
    {BIT_SUIT, {{0, 255, 0}, 20}},
    {BIT_INVISIBILITY, {{100, 100, 100}, 100}},
    {BIT_INVULNERABILITY, {{255, 255, 0}, 30}},
};

// Not constant, because v_cshift replaces it. At 0 percent the colour has no effect.
ColorShift empty_shift{{130, 80, 50}, 0};

ColorShift ShiftOfContents(int contents) {
    switch (contents) {
    case CONTENTS_EMPTY:
    case CONTENTS_SOLID: return empty_shift;
    case CONTENTS_SLIME: return SLIME_SHIFT;
    case CONTENTS_LAVA: return LAVA_SHIFT;
    default: return WATER_SHIFT;
    }
}

ColorShift ShiftOfItems() {
    for (const PowerupShift& powerup : POWERUP_SHIFTS)
        if (CL_HasItem(powerup.item))
            return powerup.shift;
    return {};
}

void Fade(ColorShift& shift, double speed) {
    // The percent is a whole number, so the fraction is dropped at each update: at 0.01 seconds a
    // frame, 50 - 1.5 = 48.5 becomes 48.
    shift.percent = std::max(Com_TruncateToInt(shift.percent - host_frame_seconds * speed), 0);
}

} // namespace

void V_CshiftCommand() {
    const auto channel = [](int word) { return static_cast<float>(Com_DecimalInt(Cmd_Arg(word))); };
    // The words are red, green, blue and percent. The new shift shows once V_ContentsTint next
    // runs for empty or solid contents.
    empty_shift = {{channel(1), channel(2), channel(3)}, Com_DecimalInt(Cmd_Arg(4))};
}

void V_BonusFlashCommand() {
    cl.color_shifts[CSHIFT_BONUS] = BONUS_SHIFT;
}

void V_ContentsTint(int contents) {
    cl.color_shifts[CSHIFT_CONTENTS] = ShiftOfContents(contents);
}

void V_DamageTint(float strength, int armor, int blood) {
    ColorShift& shift = cl.color_shifts[CSHIFT_DAMAGE];
    // Hits add up: a strength of 10 adds 30 percent, so five such hits with no fading between them
    // reach the cap of 150.
    shift.percent = std::min(shift.percent + static_cast<int>(PERCENT_PER_DAMAGE * strength), MAX_DAMAGE_PERCENT);
    shift.color = armor > blood ? MOSTLY_ARMOR_COLOR : armor != 0 ? SOME_ARMOR_COLOR : BLOOD_COLOR;
}

Color V_MixTints() {
    Vec3 color;
    float alpha = 0;
    for (const ColorShift& shift : cl.color_shifts) {
        const float strength = gl_cshiftpercent.value * static_cast<float>(shift.percent) / 100 / 255;
        // Each shift is laid over the ones before it. Two of strength 0.5 give 0.5 and then 0.75,
        // and the second moves the colour by 0.5 / 0.75, two thirds of the way. The first visible
        // shift has a ratio of 1 and sets the colour outright.
        alpha += strength * (1 - alpha);
        if (strength != 0 && alpha != 0)
            color = Lerp(color, shift.color, strength / alpha);
    }
    return {color.x / 255, color.y / 255, color.z / 255, Com_Clamp(alpha, 0.0f, 1.0f)};
}

void V_ApplyTints() {
    static float last_gamma = 1;
    cl.color_shifts[CSHIFT_POWERUP] = ShiftOfItems();
    Fade(cl.color_shifts[CSHIFT_DAMAGE], DAMAGE_FADE);
    Fade(cl.color_shifts[CSHIFT_BONUS], BONUS_FADE);
    // The exchange stores the new gamma and returns the previous one, so a change is reported
    // once.
    if (std::exchange(last_gamma, v_gamma.value) != v_gamma.value)
        video_info.recalc = true;
}

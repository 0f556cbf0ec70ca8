// The scatter gun and the rocket launcher. Everything here acts on the player in `self`.
#pragma once

#include "sample/logic/common.h"

namespace sample::logic {

// Bits of `items`, which choose the status bar's pictures.
enum ItemBit {
    ITEM_SCATTER_GUN = 0x1,
    ITEM_LAUNCHER = 0x20,
    ITEM_SHELLS_ICON = 0x100,
    ITEM_ROCKETS_ICON = 0x400,
    ITEM_ARMOR_ICON = 0x2000,
};

// No shot and no change of weapon before this time.
constexpr Field<Float> ready_time{"ready_time"};

void PrecacheWeapons();

// Obeys the impulses and the attack button. True when a shot was fired.
extern const Function<Float()> HandleWeapon;

// Brings the weapon's model, the ammunition count and the icons up to date.
extern const Function<> ShowEquipment;

// Steps the recoil of the weapon's model by one frame.
extern const Function<> AnimateWeapon;

} // namespace sample::logic

// The four colour shifts that tint the view: contents, damage, bonus and powerup.
#pragma once

#include "platform/batch.h"

// The commands `v_cshift` and `bf`.
void V_CshiftCommand();
void V_BonusFlashCommand();

// Sets the contents shift for the Contents that the eye is in.
void V_ContentsTint(int contents);

// The one colour that has the effect of all four shifts.
Color V_MixTints();

// Once a screen update: follows the powerups, and fades the flashes.
void V_ApplyTints();

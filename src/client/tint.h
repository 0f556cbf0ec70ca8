// The four colour shifts that tint the view: contents, damage, bonus and powerup.
#pragma once

#include "platform/batch.h"

// The commands `v_cshift` and `bf`.
void V_CshiftCommand();
void V_BonusFlashCommand();

// Sets the contents shift for the Contents that the eye is in.
void V_ContentsTint(int contents);

// Deepens the damage shift by the strength of a hit; the more of it the armour took, the paler it is.
void V_DamageTint(float strength, int armor, int blood);

// The one colour that has the effect of all four shifts.
Color V_MixTints();

// Once a screen update: follows the powerups, and fades the flashes.
void V_ApplyTints();

// The joystick: six axes that move or turn the player, and buttons and a hat that act as keys.
#pragma once

#include "world/protocol.h"

// Registers its cvars and `joyadvancedupdate`, and looks for a joystick unless -nojoy is given.
void IN_SetupJoystick();

void IN_ApplyJoystick(MoveCommand& move);

// Sends the key events of the buttons that changed. Once a frame.
void IN_JoyButtons();

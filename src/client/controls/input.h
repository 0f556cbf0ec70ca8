// The mouse and the joystick: turning, moving, and their buttons as keys.
#pragma once

#include "world/protocol.h"

// Registers the cvars and commands, and looks for the devices.
void IN_Setup();
void IN_Teardown();

// Adds both devices to the frame's move and to the view angles, while the window is active.
void IN_ApplyAll(MoveCommand& move);

// A grabbed mouse is hidden and steers the game.
void IN_GrabMouse();
void IN_ReleaseMouse();
bool IN_IsMouseActive();

// Forgets the motion that has not been used yet.
void IN_ResetMouseState();

// Whether sideways motion of a device strafes instead of turning.
bool IN_IsStrafing();

// Adds one frame's motion of the mouse to the move and the view angles.
void IN_ApplyMouseMotion(int x, int y, MoveCommand& move);

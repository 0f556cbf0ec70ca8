// Held actions ("+forward" and its kin), and the move that they make in a frame.
#pragma once

#include "world/protocol.h"

#include <array>

struct InputButton {
    std::array<int, 2> down{}; // the keys that hold it; 0 is a free place
    bool held = false;
    bool went_down = false, went_up = false; // since it was last read
};

// The two that also change what the mouse and the joystick do.
inline InputButton in_strafe, in_speed;

void CL_RegisterInputCommands();

// Turns the view by the turning buttons, and makes the move of the others.
MoveCommand CL_BuildMoveCommand();

// Keeps the view's pitch between cl_viewangles_up and cl_viewangles_down.
void CL_LimitPitch();

// Sends the move with the view angles, the buttons and the pending impulse.
void CL_SendMove(const MoveCommand& move);

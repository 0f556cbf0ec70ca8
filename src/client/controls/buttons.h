// Held actions ("+forward" and its kin), and the move that they make in a frame.
#pragma once

#include "world/protocol.h"

#include <array>

class InputButton {
public:
    static constexpr int TYPED = -1; // the key of a command that was typed rather than bound

    // Up to two keys can hold a button.
    void Press(int key);
    void Release(int key);
    void ForceRelease();

    bool IsHeld() const { return held; }

    // How much of this frame the button counts for; a second call sees only whether it is held.
    float TakeFraction();

    // True when it is held, or was pressed since the last call.
    bool TakePress();

private:
    std::array<int, 2> keys{}; // 0 is a free place
    bool held = false, went_down = false, went_up = false;
};

inline InputButton in_strafe, in_speed, in_use;

void CL_RegisterInputCommands();

// Turns the view by the turning buttons, and makes the move of the others.
MoveCommand CL_BuildMoveCommand();

// Keeps the view's pitch between cl_viewangles_up and cl_viewangles_down.
void CL_LimitPitch();

// Sends the move with the view angles, the buttons and the pending impulse.
void CL_SendMove(const MoveCommand& move);

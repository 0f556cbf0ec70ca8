// The mouse, and the start and end of both pointing devices.
#include "client/controls/input.h"

#include "client/controls/buttons.h"
#include "client/controls/joystick.h"
#include "client/cvars.h"
#include "client/view.h"
#include "core/args.h"
#include "core/command.h"
#include "platform/events.h"
#include "platform/joystick.h"
#include "renderer/video.h"
#include "world/client_state.h"
#include "world/view.h"

#include <utility>

namespace {

cvar m_filter{"m_filter", "1"};

bool mouse_initialized = false, mouse_active = false;
MouseMotion previous_motion;

void IN_SetupMouse() {
    mouse_initialized = !COM_HasArg("-nomouse");
}

// Does nothing when the state is already right. With -nomouse the mouse never becomes active, so
// IN_ApplyMouse returns early.
void SetMouseActive(bool active) {
    if (!mouse_initialized || active == mouse_active)
        return;
    mouse_active = active;
    Sys_CaptureMouse(active);
    // Motion from before the switch would otherwise turn the view by a jump.
    IN_ResetMouseState();
}

// The filter averages two frames in integers: 5 now and 2 before give 7 / 2 = 3, which a
// sensitivity of 3 makes 9.
float ScaledMotion(int now, int before) {
    return std::trunc(static_cast<float>(m_filter.IsOn() ? (now + before) / 2 : now) * sensitivity.value);
}

void IN_ApplyMouse(MoveCommand& move) {
    if (!mouse_active)
        return;
    // The motion is taken even outside the game and then replaced by zero, so that it does not
    // pile up and swing the view when play resumes.
    const MouseMotion taken = Sys_TakeMouseMotion();
    const MouseMotion motion = key_dest == KEYDEST_GAME ? taken : MouseMotion{};
    IN_ApplyMouseMotion(motion.x, motion.y, move);
}

} // namespace

void IN_Setup() {
    Cvar_RegisterVariable(m_filter);
    Cmd_AddCommand("force_centerview", [] { cl.view_angles[PITCH] = 0; });
    IN_SetupMouse();
    IN_SetupJoystick();
    Cvar_RegisterVariables({&cl_viewangles_down, &cl_viewangles_up});
}

void IN_Teardown() {
    IN_ReleaseMouse();
    Sys_CloseJoystick();
}

void IN_ApplyAll(MoveCommand& move) {
    if (!vid.app_active || vid.app_minimized)
        return;
    IN_ApplyMouse(move);
    IN_ApplyJoystick(move);
}

void IN_GrabMouse() {
    SetMouseActive(true);
}

void IN_ReleaseMouse() {
    SetMouseActive(false);
}

bool IN_IsMouseActive() {
    return mouse_active;
}

void IN_ResetMouseState() {
    // Called for its side effect: taking the motion discards it. The previous frame's motion goes
    // too, or the filter would mix it into the next one.
    Sys_TakeMouseMotion();
    previous_motion = {};
}

bool IN_IsStrafing() {
    return in_strafe.held || (lookstrafe.IsOn() && in_mlook.IsOn());
}

void IN_ApplyMouseMotion(int x, int y, MoveCommand& move) {
    // The raw motion is stored, not the filtered one, so each average covers just two frames.
    const MouseMotion before = std::exchange(previous_motion, {x, y});
    const float across = ScaledMotion(x, before.x), down = ScaledMotion(y, before.y);

    // Rightward motion lowers the yaw, the same direction in which `+right` turns.
    if (IN_IsStrafing())
        move.side_move += m_side.value * across;
    else
        cl.view_angles[YAW] -= m_yaw.value * across;

    if (in_mlook.IsOn())
        V_HaltPitchDrift();
    // Vertical motion tilts the view only under mouse look without `+strafe`. Otherwise it moves
    // the player forward and back, or up and down when strafing with noclip on.
    if (in_mlook.IsOn() && !in_strafe.held) {
        cl.view_angles[PITCH] += m_pitch.value * down;
        CL_LimitPitch();
    } else {
        (in_strafe.held && host_noclip_on ? move.up_move : move.forward_move) -= m_forward.value * down;
    }
}

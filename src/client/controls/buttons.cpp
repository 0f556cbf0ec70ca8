// The held actions, and the move message.
#include "client/controls/buttons.h"

#include "client/client.h"
#include "client/cvars.h"
#include "client/view.h"
#include "core/command.h"
#include "core/console.h"
#include "core/host_state.h"
#include "core/math.h"
#include "core/numbers.h"
#include "net/net.h"

#include <utility>

namespace {

constexpr float MAX_ROLL = 50;
constexpr int UNSENT_MOVES = 2; // the server is not ready for a level's first moves
constexpr size_t MOVE_MESSAGE_SIZE = 128;

InputButton in_up, in_down, in_left, in_right, in_forward, in_back, in_lookup, in_lookdown;
InputButton in_moveleft, in_moveright, in_attack, in_jump, in_klook;
int pending_impulse = 0;

void CL_ButtonPress(InputButton& button) {
    button.Press(Cmd_ArgCount() > 1 ? Com_DecimalInt(Cmd_Arg(1)) : InputButton::TYPED);
}

void CL_ButtonRelease(InputButton& button) {
    Cmd_ArgCount() > 1 ? button.Release(Com_DecimalInt(Cmd_Arg(1))) : button.ForceRelease();
}

template <InputButton& Button>
void RegisterButton(const char* press, const char* release) {
    Cmd_AddCommand(press, [] { CL_ButtonPress(Button); });
    Cmd_AddCommand(release, [] { CL_ButtonRelease(Button); });
}

void CL_ImpulseCommand() {
    pending_impulse = Com_ParseInt(Cmd_Arg(1));
}

float Balance(InputButton& positive, InputButton& negative) {
    return positive.TakeFraction() - negative.TakeFraction();
}

void CL_TurnView() {
    const float seconds = static_cast<float>(host_frame_seconds) * (in_speed.IsHeld() ? cl_anglespeedkey.value : 1);
    Vec3& angles = cl.view_angles;
    if (!in_strafe.IsHeld())
        angles[YAW] = Math_WrapAngle(angles[YAW] + seconds * cl_yawspeed.value * Balance(in_left, in_right));
    if (in_klook.IsHeld()) {
        V_HaltPitchDrift();
        angles[PITCH] += seconds * cl_pitchspeed.value * Balance(in_back, in_forward);
    }
    const float up = in_lookup.TakeFraction(), down = in_lookdown.TakeFraction();
    angles[PITCH] += seconds * cl_pitchspeed.value * (down - up);
    if (up != 0 || down != 0)
        V_HaltPitchDrift();
    CL_LimitPitch();
    angles[ROLL] = Com_Clamp(angles[ROLL], -MAX_ROLL, MAX_ROLL);
}

void WriteMove(sizebuf& message, const MoveCommand& move) {
    SZ_PutByte(message, clc_movement);
    SZ_PutFloat(message, static_cast<float>(cl.server_times[0]));
    for (int axis = 0; axis < 3; axis++)
        (impaim.IsOn() ? SZ_PutFloat : SZ_PutAngle)(message, cl.view_angles[axis]);
    for (float speed : {move.forward_move, move.side_move, move.up_move})
        SZ_PutShort(message, Com_Clamp<int>(Com_TruncateToInt(speed), INT16_MIN, INT16_MAX));
    SZ_PutByte(message, (in_attack.TakePress() ? BUTTON_ATTACK : 0) | (in_jump.TakePress() ? BUTTON_JUMP : 0));
    SZ_PutByte(message, std::exchange(pending_impulse, 0));
}

} // namespace

void InputButton::Press(int key) {
    if (key == keys[0] || key == keys[1])
        return;
    if (keys[0] != 0 && keys[1] != 0)
        return Con_Write("Three keys down for a button!\n");
    keys[keys[0] == 0 ? 0 : 1] = key;
    went_down |= !held;
    held = true;
}

void InputButton::Release(int key) {
    if (key != keys[0] && key != keys[1])
        return;
    keys[key == keys[0] ? 0 : 1] = 0;
    if (keys[0] == 0 && keys[1] == 0 && held) {
        held = false;
        went_up = true;
    }
}

void InputButton::ForceRelease() {
    *this = {};
    went_up = true;
}

float InputButton::TakeFraction() {
    const bool down = std::exchange(went_down, false), up = std::exchange(went_up, false);
    if (down && up)
        return held ? 0.75f : 0.25f;
    if (up || !held)
        return 0;
    return down ? 0.5f : 1;
}

bool InputButton::TakePress() {
    return std::exchange(went_down, false) || held;
}

void CL_RegisterInputCommands() {
    RegisterButton<in_up>("+moveup", "-moveup");
    RegisterButton<in_down>("+movedown", "-movedown");
    RegisterButton<in_left>("+left", "-left");
    RegisterButton<in_right>("+right", "-right");
    RegisterButton<in_forward>("+forward", "-forward");
    RegisterButton<in_back>("+back", "-back");
    RegisterButton<in_lookup>("+lookup", "-lookup");
    RegisterButton<in_lookdown>("+lookdown", "-lookdown");
    RegisterButton<in_strafe>("+strafe", "-strafe");
    RegisterButton<in_moveleft>("+moveleft", "-moveleft");
    RegisterButton<in_moveright>("+moveright", "-moveright");
    RegisterButton<in_speed>("+speed", "-speed");
    RegisterButton<in_attack>("+attack", "-attack");
    RegisterButton<in_use>("+use", "-use");
    RegisterButton<in_jump>("+jump", "-jump");
    RegisterButton<in_klook>("+klook", "-klook");
    // Mouse look is the cvar in_mlook; its two commands are only accepted.
    Cmd_AddCommands({{"+mlook", [] {}}, {"-mlook", [] {}}, {"impulse", CL_ImpulseCommand}, {"i", CL_ImpulseCommand}});
}

MoveCommand CL_BuildMoveCommand() {
    CL_TurnView();
    MoveCommand move;
    if (in_strafe.IsHeld())
        move.side_move = cl_sidespeed.value * Balance(in_right, in_left);
    move.side_move += cl_sidespeed.value * Balance(in_moveright, in_moveleft);
    move.up_move = cl_upspeed.value * Balance(in_up, in_down);
    if (!in_klook.IsHeld())
        move.forward_move =
            cl_forwardspeed.value * in_forward.TakeFraction() - cl_backspeed.value * in_back.TakeFraction();
    if (in_speed.IsHeld())
        for (float* speed : {&move.forward_move, &move.side_move, &move.up_move})
            *speed *= cl_movespeedkey.value;
    return move;
}

void CL_LimitPitch() {
    cl.view_angles[PITCH] = Com_Clamp(cl.view_angles[PITCH], -cl_viewangles_up.value, cl_viewangles_down.value);
}

void CL_SendMove(const MoveCommand& move) {
    cl.cmd = move;
    MessageBuffer<MOVE_MESSAGE_SIZE> message;
    WriteMove(message, move);
    if (cl_persist.demo_playback || ++cl.move_count <= UNSENT_MOVES)
        return;
    if (!NET_SendUnreliable(cl_persist.connection, message)) {
        Con_Write("CL_SendMove: lost server connection\n");
        CL_CloseConnection();
    }
}

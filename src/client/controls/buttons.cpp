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

#include <algorithm>
#include <utility>

namespace {

// Commands sent by a bound key carry that key's number, while a typed one has no argument and uses
// this value. It must differ from 0, which marks a free place in `down`.
constexpr int TYPED = -1; // the key of a command that was typed rather than bound
constexpr float MAX_ROLL = 50;
constexpr int UNSENT_MOVES = 2; // the server is not ready for a level's first moves
constexpr size_t MOVE_MESSAGE_SIZE = 128;

InputButton in_up, in_down, in_left, in_right, in_forward, in_back, in_lookup, in_lookdown;
InputButton in_moveleft, in_moveright, in_attack, in_use, in_jump, in_klook;
int pending_impulse = 0;

// Up to two keys can hold one button. A key already in either place is ignored, so a repeated
// press changes nothing, and a third key is refused with a message.
void CL_ButtonPress(InputButton& button) {
    const int key = Cmd_ArgCount() > 1 ? Com_DecimalInt(Cmd_Arg(1)) : TYPED;
    auto& [first, second] = button.down;
    if (key == first || key == second)
        return;
    if (first != 0 && second != 0)
        return Con_Write("Three keys down for a button!\n");
    (first == 0 ? first : second) = key;
    // The edge is recorded when the button goes from up to held. A second key joining the first is
    // not a new press.
    button.went_down |= !button.held;
    button.held = true;
}

// Typed without a key, it lets go whatever holds the button.
void CL_ButtonRelease(InputButton& button) {
    if (Cmd_ArgCount() == 1) {
        // Naming one member resets the rest: both key places become free and an unread `went_down`
        // is dropped, so the next fraction read is 0.
        button = {.went_up = true};
        return;
    }
    // With keys 5 and 7 down, releasing 5 leaves {0, 7} and the button stays held; releasing 7 as
    // well lets it go. A key that is in neither place changes nothing.
    std::replace(button.down.begin(), button.down.end(), Com_DecimalInt(Cmd_Arg(1)), 0);
    if (button.held && button.down[0] == 0 && button.down[1] == 0) {
        button.held = false;
        button.went_up = true;
    }
}

// How much of this frame the button counts for; a second call sees only whether it is held.
float CL_ButtonFraction(InputButton& button) {
    // Both edges are cleared as they are read, so each button should be read once a frame. A
    // button held throughout gives 1, and one just pressed gives 0.5.
    const bool down = std::exchange(button.went_down, false), up = std::exchange(button.went_up, false);
    // With both edges set, a button held now was let go and pressed again (0.75), and one not held
    // now was tapped (0.25).
    if (down && up)
        return button.held ? 0.75f : 0.25f;
    if (up || !button.held)
        return 0;
    return down ? 0.5f : 1;
}

// A tap that was shorter than a frame still counts once.
bool TakePress(InputButton& button) {
    // The exchange must come first. If `held` were tested first, it would skip the clearing, and
    // the press would count once more after the release.
    return std::exchange(button.went_down, false) || button.held;
}

// The button is a template argument, so the two lambdas need no captures.
template <InputButton& Button>
void RegisterButton(const char* press, const char* release) {
    Cmd_AddCommand(press, [] { CL_ButtonPress(Button); });
    Cmd_AddCommand(release, [] { CL_ButtonRelease(Button); });
}

// One number is kept, so a second impulse before the next move replaces the first.
void CL_ImpulseCommand() {
    pending_impulse = Com_ParseInt(Cmd_Arg(1));
}

// Lies between -1 and 1; opposite buttons held equally long cancel out.
float Balance(InputButton& positive, InputButton& negative) {
    return CL_ButtonFraction(positive) - CL_ButtonFraction(negative);
}

void CL_TurnView() {
    const float seconds = static_cast<float>(host_frame_seconds) * (in_speed.held ? cl_anglespeedkey.value : 1);
    Vec3& angles = cl.view_angles;
    // While strafing, `in_left` and `in_right` are left unread here, because CL_BuildMoveCommand
    // needs their edges for the sideways move.
    if (!in_strafe.held)
        angles[YAW] = Math_WrapAngle(angles[YAW] + seconds * cl_yawspeed.value * Balance(in_left, in_right));
    // The forward and back buttons tilt the view instead of moving the player. CL_BuildMoveCommand
    // skips them under the same condition, so they are read once.
    if (in_klook.held) {
        V_HaltPitchDrift();
        angles[PITCH] += seconds * cl_pitchspeed.value * Balance(in_back, in_forward);
    }
    // Kept in locals because they are used twice, and a second read would have lost the edges.
    const float up = CL_ButtonFraction(in_lookup), down = CL_ButtonFraction(in_lookdown);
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
    // Speeds travel as 16-bit integers, so 40000 is sent as 32767 instead of wrapping to a
    // negative speed.
    for (float speed : {move.forward_move, move.side_move, move.up_move})
        SZ_PutShort(message, Com_Clamp<int>(Com_TruncateToInt(speed), INT16_MIN, INT16_MAX));
    SZ_PutByte(message, (TakePress(in_attack) ? BUTTON_ATTACK : 0) | (TakePress(in_jump) ? BUTTON_JUMP : 0));
    // Taking the impulse resets it to 0, so it goes into one message and is not repeated.
    SZ_PutByte(message, std::exchange(pending_impulse, 0));
}

} // namespace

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
    // Turning comes first and reads the buttons that it uses; the code below reads the others,
    // choosing by the same `in_strafe` and `in_klook` tests.
    CL_TurnView();
    MoveCommand move;
    if (in_strafe.held)
        move.side_move = cl_sidespeed.value * Balance(in_right, in_left);
    // Adds to the strafing above, so `+right` under `+strafe` together with `+moveright` gives
    // twice cl_sidespeed.
    move.side_move += cl_sidespeed.value * Balance(in_moveright, in_moveleft);
    move.up_move = cl_upspeed.value * Balance(in_up, in_down);
    if (!in_klook.held)
        move.forward_move =
            cl_forwardspeed.value * CL_ButtonFraction(in_forward) - cl_backspeed.value * CL_ButtonFraction(in_back);
    if (in_speed.held)
        for (float* speed : {&move.forward_move, &move.side_move, &move.up_move})
            *speed *= cl_movespeedkey.value;
    return move;
}

// Negative pitch looks up, hence the negated upper limit. Code that adds to the pitch calls this
// afterwards.
void CL_LimitPitch() {
    cl.view_angles[PITCH] = Com_Clamp(cl.view_angles[PITCH], -cl_viewangles_up.value, cl_viewangles_down.value);
}

void CL_SendMove(const MoveCommand& move) {
    cl.cmd = move;
    MessageBuffer<MOVE_MESSAGE_SIZE> message;
    // Built even when it will not be sent, because writing it also consumes the attack and jump
    // presses and the impulse. Otherwise they would pile up and go out with a later move.
    WriteMove(message, move);
    // During demo playback the test stops before the increment, so `move_count` advances only
    // outside playback.
    if (cl_persist.demo_playback || ++cl.move_count <= UNSENT_MOVES)
        return;
    if (!NET_SendUnreliable(cl_persist.connection, message)) {
        Con_Write("CL_SendMove: lost server connection\n");
        CL_CloseConnection();
    }
}

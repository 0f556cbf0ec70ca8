// The joystick's axes and buttons.
#include "client/controls/joystick.h"

#include "client/controls/buttons.h"
#include "client/controls/input.h"
#include "client/controls/keys.h"
#include "client/cvars.h"
#include "client/view.h"
#include "core/args.h"
#include "core/command.h"
#include "core/console.h"
#include "core/host_state.h"
#include "core/numbers.h"
#include "platform/joystick.h"
#include "world/client_state.h"

#include <utility>

namespace {

constexpr float AXIS_RANGE = 32768;
constexpr float RELATIVE_DEGREES = 180; // a full deflection of a relative axis
// A joyadvaxis setting holds the map in its low four bits and the relative flag in the next. 20 is
// 0x14: map 4, Turn, and relative.
constexpr int MAP_MASK = 0xF, RELATIVE_BIT = 0x10;
constexpr int NUM_JOY_KEYS = KEY_JOY4 - KEY_JOY1 + 1, NUM_HAT_DIRECTIONS = 4;
constexpr size_t U_AXIS = 4;
constexpr int U_AXIS_CORRECTION = 100;

cvar joystick{"joystick", "0", CVAR_ARCHIVE};
cvar joyname{"joyname", "joystick"};
cvar joyadvanced{"joyadvanced", "0"};
std::array<cvar, JOYSTICK_AXES> joyadvaxis{{
    {"joyadvaxisx", "0"},
    {"joyadvaxisy", "0"},
    {"joyadvaxisz", "0"},
    {"joyadvaxisr", "0"},
    {"joyadvaxisu", "0"},
    {"joyadvaxisv", "0"},
}};
cvar joyforwardthreshold{"joyforwardthreshold", "0.15"};
cvar joysidethreshold{"joysidethreshold", "0.15"};
cvar joypitchthreshold{"joypitchthreshold", "0.15"};
cvar joyyawthreshold{"joyyawthreshold", "0.15"};
cvar joyforwardsensitivity{"joyforwardsensitivity", "-1.0"};
cvar joysidesensitivity{"joysidesensitivity", "-1.0"};
cvar joypitchsensitivity{"joypitchsensitivity", "1.0"};
cvar joyyawsensitivity{"joyyawsensitivity", "-1.0"};
cvar joywwhack1{"joywwhack1", "0.0"};
cvar joywwhack2{"joywwhack2", "0.0"};

// The order is part of the settings' format, because IN_JoyAdvancedUpdate casts a cvar's number to
// this type. Numbers above 4 match no enumerator, and ApplyAxis does nothing for them.
enum class AxisMap { None, Forward, Look, Side, Turn };

struct Axis {
    AxisMap map = AxisMap::None;
    bool relative = false;
};

// Filled by the first IN_ApplyJoystick that has a reading, or by `joyadvancedupdate`. Later
// changes to the joyadvaxis cvars take effect only when that command runs again.
std::optional<std::array<Axis, JOYSTICK_AXES>> axes; // set before the first move
JoystickReading keyed_reading;                       // as the key events have told it

void IN_JoyAdvancedUpdate() {
    // The plain layout: the first axis turns, the second moves forward and the rest are unmapped.
    // With joyadvanced on, the loop below replaces all six.
    axes = {{{AxisMap::Turn}, {AxisMap::Forward}}};
    if (!joyadvanced.IsOn())
        return;
    if (std::string_view(joyname.text) != "joystick")
        Con_Write("\n%s configured\n\n", joyname.text);
    for (size_t i = 0; i < JOYSTICK_AXES; i++) {
        const int setting = Com_TruncateToInt(joyadvaxis[i].value);
        (*axes)[i] = {static_cast<AxisMap>(setting & MAP_MASK), (setting & RELATIVE_BIT) != 0};
    }
}

// Empty when the joystick cvar is off, in which case the device is not read. Both the movement and
// the key events go through here.
std::optional<JoystickReading> IN_PollJoystick() {
    std::optional<JoystickReading> reading = joystick.IsOn() ? Sys_ReadJoystick() : std::nullopt;
    if (reading && joywwhack1.IsOn())
        reading->axes[U_AXIS] += U_AXIS_CORRECTION;
    return reading;
}

// The response of a knob that spins: gentle at first, and limited.
float SpinnerCurve(float value) {
    constexpr float INPUT_SCALE = 0.00125f, EXPONENT = 1.3f, OUTPUT_SCALE = 300, LIMIT = 14000;
    // A raw 800 scales to 1 and gives 300, and -800 gives -300. A full 32768 would give more than
    // 37000 and is held to 14000. The sign is put back last because `pow` works on the magnitude.
    return std::copysign(std::min(OUTPUT_SCALE * std::pow(std::abs(value) * INPUT_SCALE, EXPONENT), LIMIT), value);
}

// From -1 to 1.
float Deflection(const Axis& axis, int reading) {
    const auto value = static_cast<float>(reading);
    // The curve is applied before the division, since its constants are meant for raw readings.
    return (joywwhack2.IsOn() && axis.map == AxisMap::Turn ? SpinnerCurve(value) : value) / AXIS_RANGE;
}

// 0 within the threshold.
float Response(float deflection, const cvar& threshold, const cvar& response) {
    const float speed = in_speed.held ? cl_movespeedkey.value : 1;
    // The threshold is not subtracted. At 0.15, a deflection of 0.15 gives 0, while 0.2 counts in
    // full as 0.2 times the response.
    return std::abs(deflection) > threshold.value ? deflection * response.value * speed : 0;
}

// An ordinary axis sets a turning rate, so it is scaled by the frame's time. A relative axis
// reports a movement, so its angle does not depend on the frame rate.
float FullTurn(bool relative, const cvar& degrees_a_second) {
    return relative ? RELATIVE_DEGREES : static_cast<float>(host_frame_seconds) * degrees_a_second.value;
}

void Look(float deflection, bool relative) {
    cl.view_angles[PITCH] +=
        Response(deflection, joypitchthreshold, joypitchsensitivity) * FullTurn(relative, cl_pitchspeed);
    // With lookspring on, a centred stick leaves the pitch drift alone, so that the view can level
    // itself. With it off, the drift is halted even at rest.
    if (std::abs(deflection) > joypitchthreshold.value || !lookspring.IsOn())
        V_HaltPitchDrift();
}

void ApplyAxis(const Axis& axis, float deflection, MoveCommand& move) {
    // Worked out ahead of the switch because both a Side axis and a strafing Turn axis use it.
    const float side_speed = Response(deflection, joysidethreshold, joysidesensitivity) * cl_sidespeed.value;
    switch (axis.map) {
    case AxisMap::Forward:
        // In the plain layout, mouse look turns the forward axis into a look axis. A negative
        // m_pitch, an inverted mouse, inverts the stick as well.
        if (joyadvanced.IsOn() || !in_mlook.IsOn())
            move.forward_move +=
                Response(deflection, joyforwardthreshold, joyforwardsensitivity) * cl_forwardspeed.value;
        else
            Look(m_pitch.value < 0 ? -deflection : deflection, false);
        break;
    case AxisMap::Look:
        if (in_mlook.IsOn())
            Look(deflection, axis.relative);
        break;
    case AxisMap::Side: move.side_move += side_speed; break;
    case AxisMap::Turn:
        // The subtraction keeps the direction the same in both uses. With the default
        // sensitivities of -1, a deflection of 0.5 either lowers the yaw, turning right, or adds
        // half of cl_sidespeed to the right.
        if (IN_IsStrafing())
            move.side_move -= side_speed;
        else
            cl.view_angles[YAW] +=
                Response(deflection, joyyawthreshold, joyyawsensitivity) * FullTurn(axis.relative, cl_yawspeed);
        break;
    case AxisMap::None: break;
    }
}

void SendChange(uint32_t before, uint32_t now, int bit, int key) {
    // The exclusive or leaves the bits that differ. From 0101 to 0110, bit 0 sends a release, bit
    // 1 a press, and bits 2 and 3 nothing.
    if ((before ^ now) >> bit & 1)
        Key_Handle(key, now >> bit & 1);
}

} // namespace

void IN_SetupJoystick() {
    // Registered before the -nojoy test, so that the cvars and the command exist without a
    // joystick too.
    Cvar_RegisterVariables({&joystick, &joyname, &joyadvanced});
    for (cvar& setting : joyadvaxis)
        Cvar_RegisterVariable(setting);
    Cvar_RegisterVariables({&joyforwardthreshold, &joysidethreshold, &joypitchthreshold, &joyyawthreshold,
                            &joyforwardsensitivity, &joysidesensitivity, &joypitchsensitivity, &joyyawsensitivity,
                            &joywwhack1, &joywwhack2});
    Cmd_AddCommand("joyadvancedupdate", IN_JoyAdvancedUpdate);
    if (COM_HasArg("-nojoy"))
        return;
    switch (Sys_OpenJoystick()) {
    case JoystickSearch::NoDriver: return Con_Write("\njoystick not found -- driver not present\n\n");
    case JoystickSearch::NoDevice: return Con_Write("\njoystick not found -- no valid joysticks (0)\n\n");
    case JoystickSearch::Found: return Con_Write("\njoystick detected\n\n");
    }
}

void IN_ApplyJoystick(MoveCommand& move) {
    const std::optional<JoystickReading> reading = IN_PollJoystick();
    if (!reading)
        return;
    if (!axes)
        IN_JoyAdvancedUpdate();
    for (size_t i = 0; i < JOYSTICK_AXES; i++)
        ApplyAxis((*axes)[i], Deflection((*axes)[i], reading->axes[i]), move);
    // One clamp after the loop is enough, because several axes may have added to the pitch.
    CL_LimitPitch();
}

void IN_JoyButtons() {
    // Without a reading, an empty one takes its place. Switching the joystick off while a button
    // is held therefore sends the release, and no key stays stuck down.
    const JoystickReading now = IN_PollJoystick().value_or(JoystickReading{});
    const JoystickReading before = std::exchange(keyed_reading, now);
    // The first four buttons are the JOY keys. The index is not restarted after them, so the fifth
    // button, i = 4, is AUX5.
    for (int i = 0; i < JOYSTICK_MAX_BUTTONS; i++)
        SendChange(before.buttons, now.buttons, i, (i < NUM_JOY_KEYS ? KEY_JOY1 : KEY_AUX1) + i);
    // The hat's four directions act as AUX29 to AUX32.
    for (int i = 0; i < NUM_HAT_DIRECTIONS; i++)
        SendChange(before.hat, now.hat, i, KEY_AUX29 + i);
}

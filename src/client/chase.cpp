// The chase camera and the view modes.
#include "client/chase.h"

#include "core/command.h"
#include "world/client_state.h"
#include "world/client_trace.h"
#include "world/cvars.h"
#include "world/view.h"

namespace {

// Puts the camera behind the player by two traces from the eye: one finds what the player aims at
// and sets the pitch, the other keeps the camera on the near side of walls. The view mode is held
// in cvars, which a command steps through.
constexpr float AIM_DISTANCE = 4096;

cvar chase_back{"chase_back", "100"};
cvar chase_up{"chase_up", "16"};
cvar chase_right{"chase_right", "0"};

// From the normal view to one that shows the player's body, to the chase camera, and back.
void Chase_ToggleViewModeCommand() {
    // With both cvars on, firstperson is the one that counts, and the chase camera comes next.
    if (firstperson.IsOn()) {
        Cvar_Set("firstperson", "0");
        Cvar_Set("scr_ofsx", "0");
        Cvar_Set("r_drawviewmodel", "1");
        Cvar_Set("chase_active", "1");
    } else if (chase_active.IsOn()) {
        Cvar_Set("r_drawviewmodel", "1");
        Cvar_Set("chase_active", "0");
    } else {
        Cvar_Set("firstperson", "1");
        Cvar_Set("scr_ofsx", "9");
        Cvar_Set("r_drawviewmodel", "0");
    }
}

} // namespace

void Chase_Setup() {
    Cvar_RegisterVariables({&chase_back, &chase_up, &chase_right, &chase_active, &firstperson});
    Cmd_AddCommand("toggleviewmode", Chase_ToggleViewModeCommand);
}

void Chase_PlaceCamera() {
    const Axes axes = Math_AnglesToVectors(cl.view_angles);
    const Vec3 eye = view_def.origin;

    const Vec3 aim = Chase_WorldTrace(eye, eye + axes.forward * AIM_DISTANCE).end_pos - eye;
    // Looking 30 degrees up makes aim.z half the distance, so the pitch is -atan(0.5), about -26.6
    // degrees. The floor of 1 prevents a division by zero when the eye touches a wall.
    view_def.angles[PITCH] = -std::atan(aim.z / std::max(Dot(aim, axes.forward), 1.0f)) / DEGREES_TO_RADIANS;

    Vec3 target = eye - axes.forward * chase_back.value - axes.right * chase_right.value;
    // Height comes from the eye alone, so looking up or down does not sink or lift the camera.
    target.z = eye.z + chase_up.value;
    // The offsets are the user's to set; if they give no finite point, the camera stays at the
    // eye.
    if (IsFinite(target))
        view_def.origin = Chase_WorldTrace(eye, target).end_pos;
}

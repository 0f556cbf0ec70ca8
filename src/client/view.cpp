// Places the camera and the weapon for a frame.
#include "client/view.h"

#include "client/chase.h"
#include "client/cvars.h"
#include "client/screen.h"
#include "client/tint.h"
#include "core/command.h"
#include "core/host_state.h"
#include "core/numbers.h"
#include "core/random.h"
#include "renderer/renderer.h"
#include "sound/sound.h"
#include "world/roll.h"
#include "world/scene.h"
#include "world/view.h"

#include <numbers>

namespace {

// Works out each frame where the eye is, how it is turned and where the weapon model sits.
// V_Render takes the intermission camera or calls V_ComputeView, then draws; while paused it draws
// the last view again. V_ComputeView settles the pitch first, then builds the eye, the weapon, the
// sway and the stair lag on it. Between frames, kick and step_z live here and the drift and sway
// counters in cl. V_ReadDamageMessage starts a kick, which EyeAngles uses up.
constexpr float PI = std::numbers::pi_v<float>;
constexpr float MIN_BOB = -7, MAX_BOB = 4;
constexpr float BOB_STEADY_SHARE = 0.3f, BOB_SWINGING_SHARE = 0.7f;
constexpr float WEAPON_BOB_FORWARD = 0.4f;
constexpr float OFF_PLANE = 1.0f / 32; // keeps the eye from lying exactly on a plane
constexpr Vec3 EYE_MINS{-14, -14, -22}, EYE_MAXS{14, 14, 30};
constexpr float DEAD_ROLL = 80;
constexpr float STEP_SPEED = 80, MAX_STEP_LAG = 12;
constexpr float MIN_DAMAGE = 10;
constexpr double PAIN_FACE_SECONDS = 0.2;

// The values of cl_bobq2 that do more than sway the weapon.
constexpr float SWAY_SHIFTS_EYE = 2, SWAY_VIEW_FOLLOWS_WEAPON = 3, SWAY_VIEW_FOLLOWS_BODY = 4;

cvar v_centermove{"v_centermove", "0.15"};
cvar v_centerspeed{"v_centerspeed", "500"};
cvar v_iyaw_cycle{"v_iyaw_cycle", "2"};
cvar v_iroll_cycle{"v_iroll_cycle", "0.5"};
cvar v_ipitch_cycle{"v_ipitch_cycle", "1"};
cvar v_iyaw_level{"v_iyaw_level", "0.3"};
cvar v_iroll_level{"v_iroll_level", "0.1"};
cvar v_ipitch_level{"v_ipitch_level", "0.3"};
cvar v_idlescale{"v_idlescale", "0"};
cvar cl_crossx{"cl_crossx", "0"};
cvar cl_crossy{"cl_crossy", "0"};
cvar scr_ofsx{"scr_ofsx", "0"};
cvar scr_ofsy{"scr_ofsy", "0"};
cvar scr_ofsz{"scr_ofsz", "0"};
cvar cl_bob{"cl_bob", "0.02"};
cvar cl_bobq2{"cl_bobq2", "2"};
cvar cl_stepsound{"cl_stepsound", "0"};
cvar cl_bobcycle{"cl_bobcycle", "0.6"};
cvar cl_bobup{"cl_bobup", "0.5"};
cvar v_kicktime{"v_kicktime", "0.5"};
cvar v_kickroll{"v_kickroll", "0.6"};
cvar v_kickpitch{"v_kickpitch", "0.6"};

// The angles are those of the full kick; EyeAngles scales them by the share of v_kicktime that is
// left.
struct DamageKick {
    float time_left = 0;
    Vec3 angles;
} kick;

float step_z = 0; // the player's height, lagging behind on stairs

float FrameSeconds() {
    return static_cast<float>(host_frame_seconds);
}

void V_CenterViewCommand() {
    // Refuses when V_HaltPitchDrift has run at this same client time, and leaves a drift already
    // under way alone, so that its speed is not set back to the start.
    if (cl.last_stop == cl.time || (!cl.no_drift && cl.pitch_velocity != 0))
        return;
    cl.pitch_velocity = v_centerspeed.value;
    cl.no_drift = false;
    cl.drift_move = 0;
}

void DriftPitch() {
    const float delta = cl.ideal_pitch - cl.view_angles[PITCH];
    const float move = FrameSeconds() * cl.pitch_velocity;
    cl.pitch_velocity += FrameSeconds() * v_centerspeed.value;
    // The pitch lands exactly on the ideal instead of passing it. With a v_centerspeed of 500 and
    // frames of 0.02 seconds, a gap of 15 degrees shrinks by 10; the next move would be 10.2, more
    // than the 5 left, so the pitch snaps and the drift stops.
    if (delta == 0 || move > std::abs(delta)) {
        cl.pitch_velocity = 0;
        cl.view_angles[PITCH] = cl.ideal_pitch;
    } else {
        cl.view_angles[PITCH] += delta > 0 ? move : -move;
    }
}

void V_UpdatePitchDrift() {
    if (host_noclip_on || !cl.on_ground || cl_persist.demo_playback) {
        cl.drift_move = cl.pitch_velocity = 0;
    } else if (cl.no_drift) {
        // Measures how long the player has been moving forward or back at cl_forwardspeed or more
        // without a break. Any slower frame starts the count again, and past v_centermove seconds
        // the view begins to centre.
        cl.drift_move = std::abs(cl.cmd.forward_move) < cl_forwardspeed.value ? 0 : cl.drift_move + FrameSeconds();
        if (cl.drift_move > v_centermove.value)
            V_CenterViewCommand();
    } else {
        DriftPitch();
    }
}

float V_BobHeight() {
    const float up = cl_bobup.value;
    const auto phase = static_cast<float>(std::fmod(cl.time, cl_bobcycle.value) / cl_bobcycle.value);
    // The first cl_bobup share of the cycle is stretched over half a sine wave and the rest over
    // the other half. With a share of 0.5, phase 0.25 is the top of the wave and 0.75 the bottom.
    const float angle = phase < up ? PI * phase / up : PI + PI * (phase - up) / (1 - up);
    const float speed = std::hypot(cl.velocity.x, cl.velocity.y) * cl_bob.value;
    // At a horizontal speed of 320 and a cl_bob of 0.02 the product is 6.4, so the bob swings
    // between -2.56 and 6.4, and the clamp cuts the top to 4.
    const float bob = speed * BOB_STEADY_SHARE + speed * BOB_SWINGING_SHARE * std::sin(angle);
    // A cl_bobcycle of 0 makes the phase not a number; that ends here as no bob.
    return std::isfinite(bob) ? std::clamp(bob, MIN_BOB, MAX_BOB) : 0;
}

Vec3 IdleSway(float scale) {
    const auto wave = [](const cvar& cycle, const cvar& level) {
        return static_cast<float>(std::sin(cl.time * cycle.value)) * level.value;
    };
    return scale * Vec3{wave(v_ipitch_cycle, v_ipitch_level), wave(v_iyaw_cycle, v_iyaw_level),
                        wave(v_iroll_cycle, v_iroll_level)};
}

Vec3 EyeAngles(const ClientEntity& player) {
    Vec3 angles = cl.view_angles;
    angles[ROLL] += V_RollFromVelocity(player.angles, cl.velocity);
    // The kick fades in a straight line: with v_kicktime at 0.5 and 0.25 seconds left, half of it
    // is added. Testing v_kicktime keeps the division from meeting zero.
    if (kick.time_left > 0 && v_kicktime.value > 0) {
        angles += kick.angles * (kick.time_left / v_kicktime.value);
        kick.time_left -= FrameSeconds();
    }
    // A dead player's roll is replaced, not added to, so neither movement nor a kick tilts the
    // view; only the idle sway still does.
    if (cl.stats[STAT_HEALTH] <= 0)
        angles[ROLL] = DEAD_ROLL;
    return angles + IdleSway(v_idlescale.value);
}

Vec3 EyeOffset(const Axes& axes, float bob) {
    Vec3 offset = Vec3{0, 0, cl.view_height + bob} + Splat(OFF_PLANE) + axes.forward * scr_ofsx.value +
                  axes.right * scr_ofsy.value + axes.up * scr_ofsz.value;
    // Whatever the bob and the scr_ofs cvars ask for, the eye stays within this box around the
    // player's origin.
    for (int axis = 0; axis < 3; axis++)
        offset[axis] = Com_Clamp(offset[axis], EYE_MINS[axis], EYE_MAXS[axis]);
    return offset;
}

void PlaceWeapon(const ClientEntity& player, const Axes& axes, float bob) {
    ClientEntity& weapon = cl.view_model;
    // Runs before the punch angle is added to the view. The roll comes from cl.view_angles, so
    // kicks and the lean from movement do not roll the weapon. In yaw, subtracting the sway undoes
    // what EyeAngles added.
    weapon.angles =
        Vec3{-view_def.angles[PITCH], view_def.angles[YAW], cl.view_angles[ROLL]} - IdleSway(v_idlescale.value);
    weapon.origin = player.origin + Vec3{0, 0, cl.view_height + bob} + axes.forward * (bob * WEAPON_BOB_FORWARD);
    // A negative stat turns into a huge index, so the one comparison below catches both ends of
    // the range and leaves no model.
    const auto index = static_cast<size_t>(cl.stats[STAT_WEAPON]);
    weapon.model = index < cl.precached_models.size() ? cl.precached_models[index] : nullptr;
    weapon.frame = cl.stats[STAT_WEAPON_FRAME];
}

// The weapon sways while the player stands, and settles while the view bobs. It moves by frames, not by time.
void SwayWeapon(float bob) {
    constexpr float PHASE_STEP = 0.0125f, FADE_STEP = 0.01f, RETURN_FACTOR = 0.99f;
    constexpr float PITCH_SWAY = -0.5f, YAW_SWAY = 5, ROLL_SWAY = 2.5f;
    cl.bob_phase += PHASE_STEP;
    // The phase is multiplied by pi here, so this wave repeats every 2 / 0.0125 = 160 frames,
    // while the plain sine and cosine below take about 503.
    const float sway = std::sin(cl.bob_phase * PI) * cl.bob_scale;
    cl.view_model.angles +=
        sway * Vec3{PITCH_SWAY * std::sin(cl.bob_phase), YAW_SWAY * std::cos(cl.bob_phase), ROLL_SWAY * bob};
    // Goes from full sway to none, or back, in 100 frames.
    cl.bob_scale = std::clamp(cl.bob_scale + (bob != 0 ? -FADE_STEP : FADE_STEP), 0.0f, 1.0f);

    if (cl_bobq2.value != SWAY_SHIFTS_EYE)
        return;
    // While the view bobs, the eye slides sideways by 0.01 a frame as far as -1; once it stops,
    // the offset shrinks by a hundredth of itself each frame. EyeOffset reads the value on the
    // next frame.
    if (bob != 0 && scr_ofsy.value > -1)
        scr_ofsy.value = std::max(scr_ofsy.value - FADE_STEP, -1.0f);
    else if (bob == 0 && scr_ofsy.value < 0)
        scr_ofsy.value *= RETURN_FACTOR;
}

void FollowYawAndRoll(const ClientEntity& entity) {
    view_def.angles[YAW] = entity.angles[YAW];
    view_def.angles[ROLL] = entity.angles[ROLL];
}

void PlayStepSound(Vec3 origin) {
    constexpr float MIN_DAMPING = 8, DAMPING_SPREAD = 17;
    const float volume = 1 / (MIN_DAMPING + Com_RandomReal(DAMPING_SPREAD));
    S_PlaySoundAt(cl.view_entity, 0, S_RegisterSound("demon/dland2.wav"), origin, volume);
}

// Returns how far the view is below where the player's height would put it.
float SmoothStairs(const ClientEntity& player) {
    const float height = player.origin.z;
    // Only a climb on the ground is smoothed. In the air, on the level or going down, the smoothed
    // height follows at once.
    if (!cl.on_ground || height <= step_z) {
        step_z = height;
        return 0;
    }
    // Catches up at 80 units a second and never passes the real height. The inner maximum keeps
    // the height from sinking when the client time steps back.
    step_z = std::min(step_z + static_cast<float>(std::max(cl.time - cl.old_time, 0.0)) * STEP_SPEED, height);
    // On a step of 16 with frames of 0.0125 seconds, the height rises by 1 and the lag of 15 is
    // cut to 12; after that it shrinks by 1 a frame. The step sound belongs to such a cut, so low
    // steps make none.
    if (height - step_z > MAX_STEP_LAG) {
        if (cl_stepsound.IsOn())
            PlayStepSound(player.origin);
        step_z = height - MAX_STEP_LAG;
    }
    return height - step_z;
}

void ComputeIntermissionView() {
    view_def.origin = CL_ViewEntity().origin;
    // The sway has a fixed scale of 1 here, whatever v_idlescale says.
    view_def.angles = CL_ViewEntity().angles + IdleSway(1);
    cl.view_model.model = nullptr;
}

} // namespace

void V_Setup() {
    Cmd_AddCommands({{"v_cshift", V_CshiftCommand}, {"bf", V_BonusFlashCommand}, {"centerview", V_CenterViewCommand}});
    Cvar_RegisterVariables({&v_centermove, &v_centerspeed, &v_iyaw_cycle, &v_iroll_cycle, &v_ipitch_cycle});
    Cvar_RegisterVariables({&v_iyaw_level, &v_iroll_level, &v_ipitch_level, &v_idlescale});
    Cvar_RegisterVariables({&crosshair, &cl_crossx, &cl_crossy, &gl_cshiftpercent, &scr_ofsx, &scr_ofsy, &scr_ofsz});
    Cvar_RegisterVariables({&cl_rollspeed, &cl_rollangle, &cl_bob, &cl_bobq2, &cl_stepsound, &cl_bobcycle, &cl_bobup});
    Cvar_RegisterVariables({&v_kicktime, &v_kickroll, &v_kickpitch, &v_gamma});
}

void V_Render() {
    if (con_forced_up)
        return;
    if (cl.intermission != Intermission::None)
        ComputeIntermissionView();
    else if (!cl.paused)
        V_ComputeView();
    R_RenderView();
}

void V_ComputeView() {
    // Comes first because the player's angles, the axes and the eye below are all taken from
    // cl.view_angles.
    V_UpdatePitchDrift();
    ClientEntity& player = CL_ViewEntity();
    player.angles[YAW] = cl.view_angles[YAW];
    player.angles[PITCH] = -cl.view_angles[PITCH]; // models pitch the other way

    const float bob = V_BobHeight();
    const Axes axes = Math_AnglesToVectors({cl.view_angles[PITCH], cl.view_angles[YAW], player.angles[ROLL]});
    view_def.angles = EyeAngles(player);
    view_def.origin = player.origin + EyeOffset(axes, bob);

    PlaceWeapon(player, axes, bob);
    if (cl_bob.IsOn() && cl_bobq2.IsOn())
        SwayWeapon(bob);
    // Must follow SwayWeapon, so that the view takes the weapon's yaw and roll with the sway in
    // them.
    if (cl_bobq2.value == SWAY_VIEW_FOLLOWS_WEAPON)
        FollowYawAndRoll(cl.view_model);
    else if (cl_bobq2.value == SWAY_VIEW_FOLLOWS_BODY)
        FollowYawAndRoll(player);
    // Must come after the copying above, which would overwrite its yaw and roll, and after
    // PlaceWeapon, so the punch turns the view and not the weapon.
    view_def.angles += cl.punch_angle;

    // The same lag comes off the eye and the weapon, or the weapon would jump in the view on
    // stairs.
    const float lag = SmoothStairs(player);
    view_def.origin.z -= lag;
    cl.view_model.origin.z -= lag;
    if (chase_active.IsOn())
        Chase_PlaceCamera();
}

void V_ReadDamageMessage() {
    // The payload is read in this order: armour, blood, then the point the damage came from.
    const int armor = InMsg_Byte(), blood = InMsg_Byte();
    const Vec3 source = InMsg_Point();
    // Half the damage, but at least 10: armour 10 and blood 30 give 20, and a scratch still tints
    // and kicks like 10.
    const float count = std::max(static_cast<float>(armor + blood) / 2, MIN_DAMAGE);
    cl.face_anim_time = cl.time + PAIN_FACE_SECONDS;
    V_DamageTint(count, armor, blood);

    const ClientEntity& player = CL_ViewEntity();
    const Vec3 direction = Normalized(source - player.origin);
    const Axes axes = Math_AnglesToVectors(player.angles);
    // A hit of count 20 from straight ahead pitches the view by 20 * 0.6 = 12 degrees; one from
    // the side rolls it instead. A new hit replaces the kick in progress.
    kick = {v_kicktime.value, count * Vec3{Dot(direction, axes.forward) * v_kickpitch.value, 0,
                                           Dot(direction, axes.right) * v_kickroll.value}};
}

void V_HaltPitchDrift() {
    // V_CenterViewCommand compares this with cl.time, so centring cannot start again at the same
    // moment.
    cl.last_stop = cl.time;
    cl.no_drift = true;
    cl.pitch_velocity = 0;
}

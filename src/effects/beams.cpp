// The table of beams.
#include "effects/beams.h"

#include "core/console.h"
#include "effects/dice.h"
#include "effects/emitters.h"
#include "effects/generators.h"
#include "effects/glow.h"
#include "resources/model.h"
#include "world/cvars.h"
#include "world/scene.h"

#include <numbers>

namespace {

// Keeps the current beams in a fixed table and shows them anew each frame. The message readers
// fill a Beam and pass it to Store, which chooses its slot and sets its end time. CL_UpdateBeams
// walks the live entries, shows their impacts and lays their segments, then runs the timed
// emitters. Expired beams are not removed; their slots simply count as free.
constexpr int MAX_BEAMS = 240;
constexpr double BEAM_SECONDS = 0.2;
constexpr float SEGMENT_LENGTH = 30, SHORT_STEP = 20;

struct Beam {
    int entity = 0;
    Vec3 start, end;
    int flags = 0;
    Model* model = nullptr;
    double end_time = 0;

    // The model test keeps a cleared slot dead even while cl.time is still 0.
    bool IsAlive() const { return model && end_time >= cl.time; }
};

std::array<Beam, MAX_BEAMS> beams;

Beam ReadEnds() {
    // Initialisers in braces are evaluated from left to right, so the reads follow the order of
    // the message.
    return {.entity = InMsg_Short(), .start = InMsg_Point(), .end = InMsg_Point()};
}

void Store(Beam beam, Model* model) {
    // The whole table is searched for the entity before a free slot is taken, or one entity could
    // end up with two beams.
    auto slot = std::find_if(beams.begin(), beams.end(), [&](const Beam& old) { return old.entity == beam.entity; });
    if (slot == beams.end())
        slot = std::find_if(beams.begin(), beams.end(), [](const Beam& old) { return !old.IsAlive(); });
    // With every slot alive the new beam is dropped. Its payload has been read by then, so the
    // message stays in step.
    if (slot == beams.end())
        return Con_Write("beam list overflow!\n");
    beam.model = model;
    beam.end_time = cl.time + BEAM_SECONDS;
    *slot = beam;
}

void ShowImpact(Vec3 point) {
    R_FxImpactBeam(point, {});
    if (extra_fx.IsOn() && Com_Chance(5))
        R_GlowBlueBlobs(point);
    if (!gl_xrayblast.IsOn())
        return;
    R_FxFocusSpray(point);
    R_FxZingFlicker(point);
    CL_NewDynamicLight(0) = {
        .origin = point, .radius = 300, .die_time = cl.time + 0.5, .decay = 200, .color = DEFAULT_LIGHT_COLOR};
    // The 2 in 100 chance applies only when connected and not playing a demo; otherwise every
    // impact that gets here asks for an afterglow.
    if (!CL_IsConnected() || cl_persist.demo_playback || Com_Chance(2))
        CL_AddAfterglow(point, EmitterKind::Flicker);
}

// 0 to 359.
float WholeDegrees(double rise, double run) {
    // Truncates before wrapping: -45.7 becomes -45 and then 315.
    const float degrees = static_cast<float>(std::trunc(std::atan2(rise, run) * 180 / std::numbers::pi));
    return degrees < 0 ? degrees + 360 : degrees;
}

// False when the temporary entities ran out.
bool LaySegments(const Beam& beam) {
    Vec3 direction = beam.end - beam.start, point = beam.start;
    const float yaw = WholeDegrees(direction.y, direction.x);
    const float pitch = WholeDegrees(direction.z, std::hypot(direction.x, direction.y));
    const float step = beam.flags & BEAM_SHORT_STEPS ? SHORT_STEP : SEGMENT_LENGTH;
    // The result of Math_Normalize is the length left to cover. With 100 and a step of 30 the loop
    // runs at 100, 70, 40 and 10, which makes four segments.
    for (float left = Math_Normalize(direction); left > 0; left -= step) {
        ClientEntity* segment = CL_AllocTempEntity();
        if (!segment)
            return false;
        segment->model = beam.model;
        segment->origin = point;
        segment->angles = {pitch, yaw, beam.flags & BEAM_NO_ROLL ? 0 : Below(360)};
        // With jitter every axis advances by its own factor of 13 to 20, so the chain strays from
        // the straight line.
        point += Scaled(direction, beam.flags & BEAM_JITTER ? Splat(13) + BitsXYZ(7) : Splat(SEGMENT_LENGTH));
    }
    return true;
}

} // namespace

void CL_ReadBeam(Model& model) {
    Store(ReadEnds(), &model);
}

void CL_ReadNamedBeam() {
    Beam beam = ReadEnds();
    beam.flags = InMsg_Byte();
    // The name follows the flags in the message, so it must be read after them.
    Store(beam, Mod_LoadForServer(InMsg_String(), Need::Required));
}

void CL_UpdateBeams() {
    for (Beam& beam : beams) {
        if (!beam.IsAlive())
            continue;
        if (beam.entity == cl.view_entity) {
            // The end shifts by as much as the start does, and has to go first, while beam.start
            // still holds the old position.
            beam.end += CL_ViewEntity().origin - beam.start;
            beam.start = CL_ViewEntity().origin;
        }
        ShowImpact(beam.end);
        // A coin toss lays the segments in about half of the frames. When entities run out, the
        // remaining beams are passed over for this frame, but the emitters below still run.
        if (Flip() && !LaySegments(beam))
            break;
        CL_ZingArcLine(beam.start, beam.end);
    }
    CL_RunStaticFX();
}

void CL_ClearBeams() {
    beams = {};
}

// Distance fog, and the zones whose values it blends toward.
#include "renderer/fog.h"

#include "core/command.h"
#include "core/command_buffer.h"
#include "core/console.h"
#include "core/files/file_system.h"
#include "platform/batch.h"
#include "renderer/cvars.h"
#include "server/server.h"

#include <GL/gl.h>

namespace {

// The step, and the distance from which a value jumps to its target, are in units of zone_speed.
struct FogSetting {
    cvar& current;
    cvar& target;
    float step, snap;
};

// Both the blend and auto2zone go through this table. The colours run from 0 to 1, so their steps
// are a hundredth of those for the distances.
const FogSetting FOG_SETTINGS[] = {
    {gl_fogend, zone_end, 1, 2},
    {gl_fogstart, zone_start, 1, 2},
    {gl_fogred, zone_fogred, 0.01f, 0.05f},
    {gl_foggreen, zone_foggreen, 0.01f, 0.05f},
    {gl_fogblue, zone_fogblue, 0.01f, 0.05f},
};

// True when the setting has arrived.
bool StepTowardZone(const FogSetting& setting) {
    const float target = setting.target.value, step = zone_speed.value * setting.step;
    const float moved = setting.current.value + (setting.current.value < target ? step : -step);
    // The snap is wider than the step, so a value cannot swing around its target. At zone_speed 2,
    // a fog end of 2042 moves to 2044, exactly 4 short of 2048, and goes on; the next move, to
    // 2046, is within 4 and jumps to 2048. At speed 0 nothing arrives.
    const bool arrived = std::abs(moved - target) < zone_speed.value * setting.snap;
    Cvar_SetNumber(setting.current.name, arrived ? target : moved);
    return arrived;
}

std::string ZoneFileName(const std::string& zone) {
    return "zones/" + zone + ".cfg";
}

std::string ZoneLines(std::initializer_list<const cvar*> settings) {
    std::string lines;
    for (const cvar* setting : settings)
        lines += Com_Format("%s\t\t%f\n", setting->name, setting->value);
    return lines;
}

std::string ZoneFileText() {
    // zone_enable is written as 1 whatever its present value, since the blend switches it off on
    // arrival and a loaded zone has to start one.
    return "// Zone Def File\n" + ZoneLines({&zone_fogred, &zone_foggreen, &zone_fogblue, &zone_speed}) +
           "zone_enable\t\t1\n" + ZoneLines({&zone_start, &zone_end});
}

} // namespace

void R_BlendFogZone() {
    if (!zone_enable.IsOn())
        return;
    bool all_arrived = true;
    // The &= calls StepTowardZone for every setting, even after one has not arrived; && would stop
    // at the first of those and move the settings one after another.
    for (const FogSetting& setting : FOG_SETTINGS)
        all_arrived &= StepTowardZone(setting);
    if (all_arrived)
        zone_enable.value = 0;
}

void R_ApplyFog() {
    // Told in both cases, before the early return, so that fog also gets switched off.
    Batch_EnableFog(gl_fogenable.IsOn());
    if (!gl_fogenable.IsOn())
        return;
    // What is batched already must go out with the old fog values.
    Batch_Flush();
    const float color[] = {gl_fogred.value, gl_foggreen.value, gl_fogblue.value, 1};
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, color);
    glFogf(GL_FOG_START, gl_fogstart.value);
    glFogf(GL_FOG_END, gl_fogend.value);
}

void R_LoadZoneCommand() {
    if (Cmd_ArgCount() != 2) {
        Con_Write("loadzone <zone> : load a zone definition file\n");
        return;
    }
    const std::string name = ZoneFileName(Cmd_Arg(1));
    if (Cbuf_PrependFile(name))
        Con_DevWrite("execing %s\n", Cmd_Arg(1).c_str());
    else
        Con_Write("couldn load zonefile %s\n", name.c_str());
}

void R_SaveZoneCommand() {
    if (Cmd_ArgCount() != 2) {
        Con_Write("savezone <zone> : save a zone definition file\n");
        return;
    }
    if (!sv_state.active) {
        Con_Write("No map loaded.\n");
        return;
    }
    const std::string name = ZoneFileName(Cmd_Arg(1));
    Con_Write("%s/%s--\n", com_game_directory.c_str(), name.c_str());
    if (COM_WriteFile(name, AsBytes(ZoneFileText())))
        Con_Write("\nSaved zonefile settings.\n");
    else
        Con_Write("\nCouldn't save zonefile settings.\n");
}

void R_ZoneCommand() {
    const std::string lines =
        ZoneLines({&zone_fogred, &zone_foggreen, &zone_fogblue, &zone_speed, &zone_enable, &zone_start});
    Con_Write("// Zone Def \n%szone_end\t\t\t%f\n", lines.c_str(), zone_end.value);
}

void R_Auto2ZoneCommand() {
    // Copies the opposite way from the blend: the fog as it stands becomes the zone's targets, so
    // a blend that starts now arrives in one step if zone_speed is above 0.
    for (const FogSetting& setting : FOG_SETTINGS)
        setting.target.value = setting.current.value;
    R_ZoneCommand();
}

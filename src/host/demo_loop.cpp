// The demos that play in turn while no game runs.
#include "host/commands.h"

#include "client/client.h"
#include "client/demo.h"
#include "core/command.h"
#include "core/command_buffer.h"
#include "core/console.h"
#include "core/host_state.h"
#include "server/server.h"
#include "world/client_state.h"

// Fills the list of demo names and sets the position in it, cl_persist.demo_index, before calling
// CL_PlayNextDemo. On a dedicated server the first command queues a map instead, unless a level
// already runs.
void Host_StartdemosCommand() {
    if (sys_dedicated_mode) {
        if (!sv_state.active)
            Cbuf_AddText("map start\n");
        return;
    }
    const int count = std::min(Cmd_ArgCount() - 1, MAX_DEMOS);
    if (Cmd_ArgCount() - 1 > MAX_DEMOS)
        Con_Write("Max %i demos in demoloop\n", MAX_DEMOS);
    Con_Write("\n%i demo(s) in loop\n", count);
    // Every entry is written, not just the first count, so that none keeps a name from an earlier,
    // longer list.
    for (int entry = 0; entry < MAX_DEMOS; entry++)
        cl_persist.demo_names[entry] = Cmd_Arg(entry + 1);

    const bool idle = !sv_state.active && cl_persist.demo_index != DEMO_LOOP_OFF && !cl_persist.demo_playback;
    cl_persist.demo_index = idle ? 0 : DEMO_LOOP_OFF;
    CL_PlayNextDemo();
}

void Host_DemosCommand() {
    if (sys_dedicated_mode)
        return;
    // A loop that is on keeps its place.
    if (cl_persist.demo_index == DEMO_LOOP_OFF)
        cl_persist.demo_index = 1;
    CL_DisconnectCommand();
    CL_PlayNextDemo();
}

void Host_StopdemoCommand() {
    if (!cl_persist.demo_playback)
        return;
    CL_EndDemoPlayback();
    CL_CloseConnection();
}

// One frame, in order, and the recovery from a frame that was abandoned.
#include "host/host.h"

#include "client/client.h"
#include "client/controls/joystick.h"
#include "client/controls/window_events.h"
#include "client/demo.h"
#include "client/screen.h"
#include "core/command_buffer.h"
#include "core/console.h"
#include "core/error.h"
#include "core/host_state.h"
#include "core/numbers.h"
#include "core/random.h"
#include "host/cvars.h"
#include "net/net.h"
#include "platform/clock.h"
#include "platform/terminal.h"
#include "server/level.h"
#include "server/server.h"
#include "sound/cd_audio.h"
#include "sound/sound.h"
#include "world/client_state.h"
#include "world/scene.h"
#include "world/view.h"

namespace {

constexpr float DEFAULT_MAX_FPS = 80;
constexpr double MIN_FRAME_SECONDS = 0.001, MAX_FRAME_SECONDS = 0.1;
constexpr int PROFILE_FRAMES = 1000;

// Told to a client that asks to join while there is no level to join and nobody waits for one.
constexpr std::string_view NO_LEVEL_REFUSAL = "No level is running.\n";

// Lines of at most TERMINAL_MAX_INPUT characters: this many always fit the command buffer, and the rest can wait.
constexpr int MAX_CONSOLE_LINES_A_FRAME = 100;

double host_prev_real_seconds = 0;

// The clock before drawing, after drawing, and at the end of a frame.
double host_speeds_time1 = 0, host_speeds_time2 = 0, host_speeds_time3 = 0;

// False when it is too early for another frame.
bool Host_UpdateFrameTime(double elapsed) {
    host_real_seconds += elapsed;
    if (!(max_fps.value >= 1))
        Cvar_SetNumber("max_fps", DEFAULT_MAX_FPS);
    const double waited = host_real_seconds - host_prev_real_seconds;
    if (!cl_persist.timedemo && waited < 1.0 / max_fps.value)
        return false;

    host_prev_real_seconds = host_real_seconds;
    const double scaled = slowmo.IsOn() ? waited * slowmo.value : waited;
    host_frame_seconds =
        host_framerate.value > 0 ? host_framerate.value : Com_Clamp(scaled, MIN_FRAME_SECONDS, MAX_FRAME_SECONDS);
    return true;
}

void Host_QueueConsoleInput() {
    for (int count = 0; sys_dedicated_mode && count < MAX_CONSOLE_LINES_A_FRAME; count++) {
        const std::optional<std::string> line = Sys_ReadConsoleLine();
        if (!line)
            return;
        // A quotation mark left open would swallow the lines after it.
        const bool open_quote = std::count(line->begin(), line->end(), '"') % 2 != 0;
        Cbuf_AddText(*line + (open_quote ? "\"\n" : "\n"));
    }
}

int Milliseconds(double seconds) {
    return Com_TruncateToInt(seconds * 1000);
}

// The server's share is all that happened since the previous frame ended.
void PrintSpeeds() {
    const int server = Milliseconds(host_speeds_time1 - host_speeds_time3);
    host_speeds_time3 = Sys_Seconds();
    const int graphics = Milliseconds(host_speeds_time2 - host_speeds_time1);
    const int sound = Milliseconds(host_speeds_time3 - host_speeds_time2);
    if (host_speeds.IsOn())
        Con_Write("%3i tot %3i server %3i gfx %3i snd\n", server + graphics + sound, server, graphics, sound);
}

void Host_RunFrameInner() {
    if (!sys_dedicated_mode) {
        Sys_DrainMessageQueue();
        IN_JoyButtons();
    }
    host_scripts_started = true;
    Cbuf_RunLines();
    NET_Service();
    if (sv_state.active)
        CL_WriteToServer();
    Host_QueueConsoleInput();
    if (sv_state.active || sv_persist.between_levels)
        Host_RunServerTick();
    else
        NET_RefuseNewConnections(NO_LEVEL_REFUSAL);
    if (!sv_state.active)
        CL_WriteToServer();
    host_frame_clock += host_frame_seconds;
    if (CL_IsConnected())
        CL_ReadFromServer();

    host_speeds_time1 = Sys_Seconds();
    SCR_RefreshScreen();
    host_speeds_time2 = Sys_Seconds();
    if (cl_persist.signon == SIGNON_COMPLETE) {
        S_UpdateListener(view_origin, view_right);
        CL_FadeDynamicLights();
    } else {
        S_UpdateListener({}, {});
    }
    CDAudio_FollowVolume();

    PrintSpeeds();
    host_frame_number++;
}

// Any error ends a dedicated server, but in a saved game it may be the file's fault, and costs only the level.
void RunFrameSparingServer() {
    try {
        Host_RunFrameInner();
    } catch (const EngineError& error) {
        if (!sys_dedicated_mode || !sv_state.load_game)
            throw;
        Con_Write("Couldn't play the saved game: %s\n", error.what());
        Host_ShutdownServer(false);
    }
}

void RecoverFromError(const char* text) {
    SCR_LeaveLoadingScreen();
    Con_Write("Host_Error: %s\n", text);
    Host_ShutdownServer(false);
    if (sys_dedicated_mode)
        Sys_Fatal("Host_Error: %s\n", text);
    CL_CloseConnection();
    cl_persist.demo_index = DEMO_LOOP_OFF;
}

void RecoverFromEndGame(const char* text) {
    Con_DevWrite("Host_EndGame: %s\n", text);
    Host_ShutdownServer(false);
    if (sys_dedicated_mode)
        Sys_Fatal("Host_EndGame: %s\n", text);
    SCR_LeaveLoadingScreen();
    CL_PlayNextDemo();
    CL_CloseConnection();
}

void RunRecoverableFrame() {
    try {
        try {
            RunFrameSparingServer();
        } catch (const EndGame& end) {
            RecoverFromEndGame(end.what());
        }
    } catch (const HostError& error) {
        try {
            RecoverFromError(error.what());
        } catch (const HostError&) {
            Sys_Fatal("Host_Error: recursively entered");
        }
    }
}

void ProfileFrame(double seconds) {
    static double host_profile_seconds = 0;
    static int host_profile_frames = 0;
    host_profile_seconds += seconds;
    if (++host_profile_frames < PROFILE_FRAMES)
        return;
    Con_Write("serverprofile: %2i clients %2i msec\n", net_active_count,
              Milliseconds(host_profile_seconds / PROFILE_FRAMES));
    host_profile_seconds = host_profile_frames = 0;
}

} // namespace

void Host_RunFrame(double elapsed) {
    Com_Random(); // so that the numbers depend on the timing too
    if (!Host_UpdateFrameTime(elapsed))
        return;
    const double start = Sys_Seconds();
    RunRecoverableFrame();
    if (serverprofile.IsOn())
        ProfileFrame(Sys_Seconds() - start);
}

double Host_SecondsUntilFrame() {
    if (cl_persist.timedemo || !(max_fps.value >= 1))
        return 0;
    return host_prev_real_seconds + 1.0 / max_fps.value - host_real_seconds;
}

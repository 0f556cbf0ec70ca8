// The icons, the pause picture and the frame-rate counter.
#include "client/hud/icons.h"

#include "core/console.h"
#include "core/host_state.h"
#include "core/numbers.h"
#include "platform/clock.h"
#include "renderer/cvars.h"
#include "renderer/flat/draw.h"
#include "renderer/flat/font.h"
#include "resources/picture.h"
#include "world/client_state.h"
#include "world/view.h"

#include <utility>

namespace {

// Decides on each call whether a small sign over the game is due, and draws it. SCR_LoadIcons must
// run before the lag and slow-frame icons are shown, since both dereference pointers that start
// out null; the pause picture is looked up when it is needed. The slow-frame count and the
// frame-rate sample live on between calls, so their two functions must be called once a frame to
// measure correctly.
constexpr double LAG_SECONDS = 0.3, SLOW_FRAME_SECONDS = 0.1, FPS_SAMPLE_SECONDS = 0.1;
constexpr int SLOW_FRAMES_FOR_TURTLE = 3;
constexpr int LAG_ICON_X = 64, FPS_WIDTH = 64, STATUS_BAR_HEIGHT = 48;

const Picture* net_icon = nullptr;
const Picture* turtle_icon = nullptr;
int scr_slow_frames = 0;

// The text is kept between samples and redrawn on each call. Client time paces the samples, so the
// figure stands still while that clock does; real time measures the frame.
struct FpsCounter {
    double next_time = 0;    // client time
    double last_seconds = 0; // real time
    std::string text;
} fps_counter;

} // namespace

void SCR_LoadIcons() {
    Draw_LoadWadPic("ram"); // required of every game, though never drawn
    net_icon = &Draw_LoadWadPic("net");
    turtle_icon = &Draw_LoadWadPic("turtle");
}

void SCR_ShowLagIcon() {
    if (host_real_seconds - cl.last_message_time >= LAG_SECONDS && !cl_persist.demo_playback)
        Draw_Image(view_def.x + LAG_ICON_X, view_def.y, *net_icon);
}

void SCR_ShowSlowFrameIcon() {
    if (!showturtle.IsOn())
        return;
    // One fast frame resets the count: frames of 0.12, 0.15 and 0.11 s count 1, 2, 3 and the third
    // shows the turtle, but a 0.05 s frame starts again from 0.
    scr_slow_frames = host_frame_seconds < SLOW_FRAME_SECONDS ? 0 : scr_slow_frames + 1;
    if (scr_slow_frames >= SLOW_FRAMES_FOR_TURTLE)
        Draw_Image(view_def.x, view_def.y, *turtle_icon);
}

void SCR_ShowPausedPicture() {
    if (!showpause.IsOn() || !cl.paused)
        return;
    // The server decides when this is shown, so a game without the picture must survive it.
    if (const Picture* picture = Draw_TryCachePic("gfx/pause.lmp"))
        Draw_Image((video_info.width - picture->width) / 2,
                   (video_info.height - picture->height - STATUS_BAR_HEIGHT) / 2, *picture);
}

void SCR_DrawFpsCounter() {
    if (!show_fps.IsOn() && !fpscroak.IsOn())
        return;
    // With next_time at 300.1 and a clock that restarts at 2, the text would freeze for almost
    // five minutes; this moves the next sample to 2.1.
    if (fps_counter.next_time > cl.time + 1) // the client's clock went back
        fps_counter.next_time = cl.time + FPS_SAMPLE_SECONDS;
    // last_seconds is replaced on every call, not just when a sample is taken, so the rate is that
    // of the latest frame and not an average.
    const double now = Sys_Seconds(), frame_length = now - std::exchange(fps_counter.last_seconds, now);
    if (cl.time > fps_counter.next_time) {
        // Adding a half rounds to the nearest: 0.0139 s gives 71.9, then 72.4, and so 72.
        const int fps = Com_TruncateToInt(1 / frame_length + 0.5);
        fps_counter.text = Com_Format("%3i FPS", fps);
        fps_counter.next_time = cl.time + FPS_SAMPLE_SECONDS;
        if (static_cast<float>(fps) < fpscroak.value)
            Con_Write(" %d FPS, %.0f Croak\n", fps, fpscroak.value);
    }
    if (show_fps.IsOn())
        Draw_Text(video_info.width - FPS_WIDTH, 0, fps_counter.text);
}

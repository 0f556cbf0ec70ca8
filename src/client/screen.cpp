// The screen update, step by step.
#include "client/screen.h"

#include "client/controls/keys.h"
#include "client/controls/window_events.h"
#include "client/cvars.h"
#include "client/hud/center_print.h"
#include "client/hud/console_panel.h"
#include "client/hud/icons.h"
#include "client/hud/intermission.h"
#include "client/hud/screen_pics.h"
#include "client/hud/status_bar.h"
#include "client/menu/menu.h"
#include "client/tint.h"
#include "client/view.h"
#include "core/command.h"
#include "core/console.h"
#include "core/host_state.h"
#include "core/math.h"
#include "core/numbers.h"
#include "platform/events.h"
#include "platform/process.h"
#include "renderer/cvars.h"
#include "renderer/flat/crosshair.h"
#include "renderer/flat/draw.h"
#include "renderer/screenshot.h"
#include "renderer/video.h"
#include "server/server.h"
#include "sound/sound.h"
#include "world/client_state.h"
#include "world/view.h"

namespace {

// Draws one complete frame, or none at all while a level loads. Refresh fixes the order: view
// rectangle, console height, 3D view, 2D overlays, tints, presentation. The public functions that
// draw go through it and differ in the Interruption they pass. SCR_EnterLoadingScreen draws one
// plaque frame and then sets scr_loading_held, which turns later updates away until
// SCR_LeaveLoadingScreen or a time limit clears it.
constexpr float MIN_VIEWSIZE = 30, FULL_VIEWSIZE = 100, MAX_VIEWSIZE = 120, VIEWSIZE_STEP = 10;
constexpr float MIN_FOV = 10, MAX_FOV = 170;
constexpr int MIN_VIEW_WIDTH = 96, STATUS_BAR_ROW = 24;
constexpr double LOADING_TIMEOUT_SECONDS = 60;
constexpr int QUESTION_WAIT_MILLISECONDS = 100;

cvar scr_conspeed{"scr_conspeed", "900"};

// Read by nothing, but known to configuration files.
cvar showram{"showram", "1"};
cvar gl_triplebuffer{"gl_triplebuffer", "1", CVAR_ARCHIVE};

bool scr_initialized = false;
// The settings that the current view rectangle was made from. Refresh compares them with the
// cvars, so a change by any route is noticed without a callback.
float scr_old_fov = 0, scr_old_viewsize = 0;
double scr_loading_start = 0;

// What one update shows in place of the game's overlays.
struct Interruption {
    bool plaque_drawing = false;
    std::optional<std::string_view> modal_text;
};

void ChangeViewsize(float step) {
    Cvar_SetNumber(scr_viewsize.name, scr_viewsize.value + step);
    video_info.recalc = true;
}

void KeepWithin(const cvar& setting, float low, float high) {
    if (const float kept = Com_Clamp(setting.value, low, high); kept != setting.value)
        Cvar_Set(setting.name, Com_Format("%.0f", kept));
}

// Each step above the full view takes one row of the status bar away.
int StatusBarRows(float viewsize) {
    // 120 gives no rows, 110 one, and 100 or less both, which SCR_ComputeViewRect turns into 0, 24
    // or 48 pixels.
    if (viewsize >= MAX_VIEWSIZE)
        return 0;
    return viewsize >= FULL_VIEWSIZE + VIEWSIZE_STEP ? 1 : 2;
}

float SCR_ComputeFovY(float fov_x, int width, int height) {
    // This is twice the distance to the projection plane, because the width is not halved; the
    // next line leaves the height whole as well, so the two cancel. For 90 degrees at 640x480 the
    // distance is 640, and 2 * atan(480 / 640) is about 73.7 degrees.
    const float distance = static_cast<float>(width) / std::tan(fov_x / 2 * DEGREES_TO_RADIANS);
    return 2 * std::atan(static_cast<float>(height) / distance) / DEGREES_TO_RADIANS;
}

void SCR_UpdateConsoleHeight() {
    const auto full_height = static_cast<float>(video_info.height);
    con_forced_up = !cl.world_model || cl_persist.signon != SIGNON_COMPLETE;
    if (con_forced_up) {
        scr_console_height = full_height;
        return;
    }
    const float scr_console_target = key_dest == KEYDEST_CONSOLE ? std::floor(full_height / 2) : 0;
    const float step = std::abs(scr_conspeed.value);
    // Clamping the target to one step around the present height moves towards it without
    // overshooting. The step is per update, not per second: with a step of 100 and a target of 540
    // the height goes 100, 200 and so on to 500, then 540. The absolute value keeps the lower
    // bound below the upper for a negative scr_conspeed.
    scr_console_height = Com_Clamp(scr_console_target, scr_console_height - step, scr_console_height + step);
}

void SCR_PaintConsole() {
    if (scr_console_height != 0)
        Con_DrawPanel(static_cast<int>(scr_console_height));
    else if (key_dest != KEYDEST_CONSOLE && key_dest != KEYDEST_MENU)
        Con_DrawRecentLines();
}

void SCR_DrawBorderTiles() {
    const int right = view_def.x + view_def.width, bottom = view_def.y + view_def.height;
    // The side strips take the full height and the strips above and below only the view's width,
    // so no corner is tiled twice. The right strip is measured from the view's edge because
    // halving may round: 101 spare pixels split into 50 and 51.
    if (view_def.x > 0) {
        Draw_TileArea(0, 0, view_def.x, video_info.height);
        Draw_TileArea(right, 0, video_info.width - right, video_info.height);
    }
    if (view_def.y > 0) {
        Draw_TileArea(view_def.x, 0, view_def.width, view_def.y);
        Draw_TileArea(view_def.x, bottom, view_def.width, video_info.height - bottom);
    }
}

void DrawCrosshair() {
    // The cvar counts from 1 and the images from 0. Zero and negative numbers draw nothing, and a
    // number past the last slot puts the cvar back to 0.
    const int number = Com_TruncateToInt(crosshair.value);
    if (number > NUM_CROSSHAIR_SLOTS)
        Cvar_SetNumber(crosshair.name, 0);
    else if (number > 0)
        Draw_CrosshairImage(number - 1);
}

void DrawGameOverlays() {
    DrawCrosshair();
    SCR_ShowLagIcon();
    SCR_ShowSlowFrameIcon();
    SCR_ShowPausedPicture();
    SCR_UpdateCenterMessage();
    Sbar_Render();
    SCR_DrawScreenPics();
    SCR_PaintConsole();
    Menu_DrawActive();
}

void DrawOverlays(const Interruption& interruption) {
    // With the console or the menu open the intermission counts as none, so the ordinary overlays
    // are drawn, and these include the console and the menu.
    const Intermission intermission = key_dest == KEYDEST_GAME ? cl.intermission : Intermission::None;
    // The first case that holds wins: loading hides a question, and a question hides the
    // intermission screens.
    if ((con_forced_up && sv_state.active) || interruption.plaque_drawing) {
        Draw_MapshotLoading();
    } else if (interruption.modal_text) {
        Sbar_Render();
        Draw_DimScreen();
        SCR_DrawModalText(*interruption.modal_text);
    } else if (intermission == Intermission::Scores) {
        Sbar_IntermissionScreen();
    } else if (intermission == Intermission::Finale) {
        Sbar_FinaleScreen();
        SCR_UpdateCenterMessage();
    } else {
        DrawGameOverlays();
    }
}

bool IsHeldForLoading() {
    // A load that takes longer than the limit gives up the hold here, and the same update goes on
    // to draw.
    if (scr_loading_held && host_real_seconds - scr_loading_start > LOADING_TIMEOUT_SECONDS) {
        scr_loading_held = false;
        Con_Write("load failed.\n");
    }
    return scr_loading_held;
}

void Refresh(const Interruption& interruption) {
    if (IsHeldForLoading() || !scr_initialized || !con.initialized)
        return;
    // Must come before V_Render, which draws into the rectangle computed here.
    if (video_info.recalc || scr_fov.value != scr_old_fov || scr_viewsize.value != scr_old_viewsize)
        SCR_ComputeViewRect();
    Con_FitToWidth(video_info.width);
    // A plaque frame keeps the console height and con_forced_up that SCR_EnterLoadingScreen has
    // just set.
    if (!interruption.plaque_drawing)
        SCR_UpdateConsoleHeight();

    V_Render();
    Draw_Begin2D();
    SCR_DrawBorderTiles();
    DrawOverlays(interruption);
    SCR_DrawFpsCounter();
    // When this finds a new gamma it sets video_info.recalc, which the next Refresh acts on.
    V_ApplyTints();
    // Taken after the last drawing and before the frame is presented, so the picture has the
    // overlays in it.
    SCR_TakeRequestedScreenshots();
    GL_PresentFrame();
    VID_UpdateMouseOwner();
}

bool WaitForYesOrNo() {
    KeyCapture capture;
    while (!Sys_ExitRequested()) {
        Sys_DrainMessageQueue();
        // Presses of other keys are taken and dropped. Escape ends the wait like n, and a request
        // to exit also counts as no.
        while (const std::optional<int> key = capture.TakePress())
            if (*key == 'y' || *key == 'n' || *key == KEY_ESCAPE)
                return *key == 'y';
        Sys_WaitForInput(QUESTION_WAIT_MILLISECONDS);
    }
    return false;
}

} // namespace

void SCR_Setup() {
    SCR_SetupCenterMessage();
    Cvar_RegisterVariables({&scr_fov, &scr_viewsize, &scr_conspeed, &showram, &showturtle, &showpause, &gl_triplebuffer,
                            &brightness, &dbrightness});
    Cmd_AddCommands({
        {"screenshot_png", SCR_ScreenShotPNG_f},
        {"screenshot_tga", SCR_ScreenShot_f},
        {"screenshot", SCR_ScreenShot_f},
        {"sizeup", [] { ChangeViewsize(VIEWSIZE_STEP); }},
        {"sizedown", [] { ChangeViewsize(-VIEWSIZE_STEP); }},
    });
    SCR_LoadIcons();
    // Set last, so that Refresh draws nothing until the icons are loaded.
    scr_initialized = true;
}

void SCR_RefreshScreen() {
    Refresh({});
}

void SCR_ComputeViewRect() {
    video_info.recalc = false;
    KeepWithin(scr_viewsize, MIN_VIEWSIZE, MAX_VIEWSIZE);
    KeepWithin(scr_fov, MIN_FOV, MAX_FOV);
    // Recorded after the clamping. The values from before it would differ from the cvars and make
    // the next update compute the rectangle again.
    scr_old_viewsize = scr_viewsize.value;
    scr_old_fov = scr_fov.value;

    // An intermission gets the largest view and no status bar rows, whatever the player's setting.
    const float size = cl.intermission != Intermission::None ? MAX_VIEWSIZE : scr_viewsize.value;
    scr_status_lines = StatusBarRows(size) * STATUS_BAR_ROW;

    // Sizes above 100 do not enlarge the view; they only take away status bar rows. A width of 640
    // at size 80 becomes 512.
    const auto scaled = [size](int length) {
        return static_cast<int>(static_cast<float>(length) * std::min(size, FULL_VIEWSIZE) / FULL_VIEWSIZE);
    };
    // On a 300 pixel wide screen size 30 would give 90 columns, so the view becomes 96 wide and
    // takes the full height.
    const bool too_narrow = scaled(video_info.width) < MIN_VIEW_WIDTH;
    view_def.width = too_narrow ? MIN_VIEW_WIDTH : scaled(video_info.width);
    view_def.height = too_narrow ? video_info.height : scaled(video_info.height);
    view_def.x = (video_info.width - view_def.width) / 2;
    view_def.y = (video_info.height - view_def.height) / 2;
    view_def.fov_x = scr_fov.value;
    view_def.fov_y = SCR_ComputeFovY(scr_fov.value, view_def.width, view_def.height);
}

void SCR_EnterLoadingScreen() {
    // Comes before the check, so the sound stops even when no game is running and no plaque is
    // shown.
    S_SilenceAll();
    if (!CL_IsConnected() || cl_persist.signon != SIGNON_COMPLETE)
        return;
    Con_ResetNotifyTimes();
    SCR_ClearCenterMessage();
    scr_console_height = 0;
    con_forced_up = !cl.world_model; // the console's step is skipped, and the level may be gone
    Refresh({.plaque_drawing = true});
    // Must follow the plaque's Refresh, which would return without drawing if the hold were
    // already set.
    scr_loading_held = true;
    scr_loading_start = host_real_seconds;
}

void SCR_LeaveLoadingScreen() {
    scr_loading_held = false;
    Con_ResetNotifyTimes();
}

bool SCR_AskYesNo(std::string_view text) {
    if (cl_persist.state == ConnectionState::Dedicated)
        return true;
    Refresh({.modal_text = text});
    // The waiting loop starts no new sounds, so what is left in the buffer is cleared before it.
    S_ClearBuffer();
    const bool yes = WaitForYesOrNo();
    // Draws a frame without the question, which would otherwise stay on the screen until the next
    // update.
    SCR_RefreshScreen();
    return yes;
}

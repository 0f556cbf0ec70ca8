// Turns the window's events into key events and changes of activation.
#include "client/controls/window_events.h"

#include "client/controls/input.h"
#include "client/controls/keys.h"
#include "core/console.h"
#include "core/error.h"
#include "platform/events.h"
#include "platform/window.h"
#include "renderer/video.h"
#include "sound/sound.h"
#include "world/client_state.h"
#include "world/view.h"

namespace {

// Turns pending window events into key handling, activation changes and the quit question, and
// settles who holds the mouse and how long an idle frame sleeps. Sys_DrainMessageQueue passes
// events one by one to VID_WindowProc. The flags that VID_OnActivate stores in `vid` are what
// VID_UpdateMouseOwner and VID_IdleWhileInactive decide by, so a change of activation shows in the
// next idle wait.
constexpr int HIDDEN_WAIT_MILLISECONDS = 50, INACTIVE_WAIT_MILLISECONDS = 20;

void VID_ClearAllStates() {
    Key_ReleaseAll();
    IN_ResetMouseState();
}

void VID_OnActivate(bool active, bool minimized) {
    if (active != vid.app_active)
        active ? S_ResumeOutput() : S_PauseOutput();
    // Stored before VID_UpdateMouseOwner runs, because that reads vid.app_active. Sound is
    // switched above, while the old value can still tell a real change from a repeated event.
    vid.app_active = active;
    vid.app_minimized = minimized;
    VID_UpdateMouseOwner();
    VID_ClearAllStates();
}

void ConfirmExit() {
    IN_ReleaseMouse();
    if (Sys_ShowQuestionBox("Confirm Exit", "Are you sure you want to quit?"))
        Sys_LeaveProgram();
}

void VID_WindowProc(const WindowEvent& event) {
    using Type = WindowEvent::Type;
    switch (event.type) {
    case Type::Key: return Key_Handle(event.key, event.down);
    case Type::UnknownKey: return Con_DevWrite("key 0x%02x has no translation\n", event.key);
    case Type::MouseButton:
        // A button that is held when the game lets go of the mouse must still come up.
        if (event.down ? IN_IsMouseActive() : Key_IsDown(event.key))
            Key_Handle(event.key, event.down);
        return;
    // One wheel event stands for a whole click of a key, so the press is followed at once by its
    // release.
    case Type::Wheel: Key_Handle(event.key, true); return Key_Handle(event.key, false);
    case Type::Activation: return VID_OnActivate(event.active, event.minimized);
    case Type::Close: return ConfirmExit();
    case Type::Other: return;
    }
}

} // namespace

void Sys_DrainMessageQueue() {
    while (const std::optional<WindowEvent> event = Sys_NextEvent()) {
        // An event lets the next frame be shown again, until VID_IdleWhileInactive decides anew.
        vid.skip_swap = false;
        VID_WindowProc(*event);
    }
}

void VID_IdleWhileInactive() {
    // A minimised window, or a paused game in an inactive one, skips the swap and waits 50 ms. An
    // inactive window with the game running keeps its swaps and waits 20 ms.
    vid.skip_swap = vid.app_minimized || (cl.paused && !vid.app_active);
    if (vid.skip_swap || !vid.app_active)
        Sys_WaitForInput(vid.skip_swap ? HIDDEN_WAIT_MILLISECONDS : INACTIVE_WAIT_MILLISECONDS);
}

void VID_UpdateMouseOwner() {
    const bool wanted = vid.fullscreen || (VID_WindowedMouseWanted() && key_dest == KEYDEST_GAME);
    if (wanted && vid.app_active)
        IN_GrabMouse();
    else
        IN_ReleaseMouse();
    // Motion from before the game would turn its first frame.
    if (cl_persist.signon != SIGNON_COMPLETE)
        IN_ResetMouseState();
}

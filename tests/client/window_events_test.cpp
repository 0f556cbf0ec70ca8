// From SDL's events to key numbers, and what losing the focus does.
#include "client/controls/keys.h"
#include "client/controls/window_events.h"
#include "core/host_state.h"
#include "renderer/video.h"
#include "support/client_fixture.h"

#include <SDL.h>
#include <gmock/gmock.h>

namespace {

// Feeds made-up SDL events into SDL's own queue and checks what the client makes of them. Deliver
// pushes one event and drains the queue at once, so its effect can be checked on the next line;
// Press and Change build the key and window events that go through it. The event subsystem is
// started for each test and shut down after it.
struct WindowEvents : testing::Test, ClientFixture {
    WindowEvents() { SDL_InitSubSystem(SDL_INIT_EVENTS); }
    ~WindowEvents() override { SDL_Quit(); }

    static void Deliver(SDL_Event event) {
        SDL_PushEvent(&event);
        Sys_DrainMessageQueue();
    }
    // Every press carries the same sym, SDLK_x, so a translation that went by the layout's name
    // would give one key for all positions.
    static void Press(SDL_Scancode position) {
        Deliver({.key = {.type = SDL_KEYDOWN, .state = SDL_PRESSED, .keysym = {.scancode = position, .sym = SDLK_x}}});
    }
    static void Change(SDL_WindowEventID change) {
        Deliver({.window = {.type = SDL_WINDOWEVENT, .event = static_cast<Uint8>(change)}});
    }
};

TEST_F(WindowEvents, KeysAreKnownByTheirPositionWhateverTheLayoutCallsThem) {
    const std::pair<SDL_Scancode, int> cases[] = {
        {SDL_SCANCODE_Z, 'z'},    {SDL_SCANCODE_9, '9'},     {SDL_SCANCODE_0, '0'},
        {SDL_SCANCODE_F12, 146},  {SDL_SCANCODE_KP_7, 151},  {SDL_SCANCODE_KP_5, '5'},
        {SDL_SCANCODE_RALT, 132}, {SDL_SCANCODE_GRAVE, '`'}, {SDL_SCANCODE_NUMLOCKCLEAR, 255},
    };
    for (const auto& [position, key] : cases) {
        Press(position);
        EXPECT_TRUE(Key_IsDown(key)) << key;
    }
    // The earlier output is thrown away so that the comparison sees this press alone. Caps Lock is
    // SDL scancode 57, the 0x39 of the message.
    developer.value = 1;
    TakeOutput();
    Press(SDL_SCANCODE_CAPSLOCK);
    EXPECT_EQ(TakeOutput(), "key 0x39 has no translation\n");
}

TEST_F(WindowEvents, LosingTheFocusReleasesTheKeysAndAHiddenWindowShowsNoFrames) {
    Change(SDL_WINDOWEVENT_FOCUS_GAINED);
    Press(SDL_SCANCODE_W);
    ASSERT_TRUE(Key_IsDown('w'));
    Change(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(Key_IsDown('w'));

    const auto shows_frames = [] {
        VID_IdleWhileInactive();
        Sys_DrainMessageQueue();
        return !vid.skip_swap;
    };
    EXPECT_TRUE(shows_frames());
    Change(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_FALSE(shows_frames());
    // Gaining the focus is enough to bring the frames back: no restored event is sent after the
    // minimized one.
    Change(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(shows_frames());
}

} // namespace

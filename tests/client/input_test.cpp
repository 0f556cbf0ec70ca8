// Buttons, the mouse and the joystick, up to the move that the server receives.
#include "client/controls/buttons.h"
#include "client/controls/input.h"
#include "client/controls/joystick.h"
#include "client/controls/keys.h"
#include "core/host_state.h"
#include "support/client_fixture.h"

#include <SDL.h>
#include <gmock/gmock.h>

namespace {

// Checks how held buttons, mouse motion and joystick deflection become view angles in cl and
// speeds in a MoveCommand. Commands go in through Run, and the results are read from the built
// move, the bytes of TakeSent or cl.view_angles. Button state and angles outlive a call, so the
// steps within a test build on each other. The frame is fixed at 0.1 s, which gives the turns a
// known size.
struct Input : testing::Test, ClientFixture {
    using ClientFixture::Run;

    Input() : ClientFixture({"-nojoy"}) { host_frame_seconds = 0.1; }

    float ForwardAfter(const char* commands) {
        Run(commands);
        return CL_BuildMoveCommand().forward_move;
    }
};

TEST_F(Input, AButtonCountsForTheShareOfTheFrameThatItWasHeld) {
    // The order matters, because the number after a button names the key that holds it and the
    // hold carries over. With a full speed of 200, a tap within the frame counts a quarter (50), a
    // fresh press half (100), and a release followed by a press three quarters (150). Key 3 never
    // held the button, so its release changes nothing, while a release without a number lets go of
    // it.
    const std::pair<const char*, float> frames[] = {
        {"+forward 1; -forward 1", 50},
        {"+forward 1", 100},
        {"+forward 2; -forward 1", 200},
        {"-forward 3", 200},
        {"-forward 2; +forward 2", 150},
        {"+speed", 400},
        {"-speed; +klook", 0},
        {"-klook; -forward", 0},
        {"+back", -100},
    };
    for (const auto& [commands, speed] : frames)
        EXPECT_EQ(ForwardAfter(commands), speed) << commands;
    EXPECT_EQ(Run("+jump 1; +jump 1; +jump 2; +jump 3"), "Three keys down for a button!\n");
}

TEST_F(Input, KeysTurnTheViewWithinItsLimits) {
    Run("+left; +lookdown");
    for (int frame = 0; frame < 8; frame++)
        CL_BuildMoveCommand();
    // The first frame counts half and the other seven whole, hence 7.5 frames of 14 degrees.
    EXPECT_NEAR(cl.view_angles[YAW], 14 * 7.5, 0.1);
    EXPECT_EQ(cl.view_angles[PITCH], 80);
    Run("+strafe");
    EXPECT_EQ(CL_BuildMoveCommand().side_move, -350);
    EXPECT_NEAR(cl.view_angles[YAW], 14 * 7.5, 0.1);
}

TEST_F(Input, TheMoveCarriesATapAndAnImpulseOnce) {
    Join();
    cl.view_angles = {45, 90, 0};
    Run("+attack 1; -attack 1; +jump 2; impulse 0x10; +moveright 3");
    formats::ByteWriter first, second;
    first.U8(3).F32(1).U8(32).U8(64).U8(0).I16(0).I16(175).I16(0).U8(3).U8(16);
    EXPECT_EQ(TakeSent(), AsText(first.bytes));
    Run("impaim 1");
    // The tap of +attack is spent, so of the button bits 3 only the 2 of the held jump is left,
    // and the sideways speed has grown from half (175) to the full 350.
    second.U8(3).F32(1).Vector({45, 90, 0}).I16(0).I16(350).I16(0).U8(2).U8(0);
    EXPECT_EQ(TakeSent(), AsText(second.bytes));
}

TEST_F(Input, MouseMotionIsFilteredAndTurnsOrMoves) {
    MoveCommand move;
    IN_ApplyMouseMotion(10, 0, move);
    EXPECT_FLOAT_EQ(cl.view_angles[YAW], -0.33f);
    IN_ApplyMouseMotion(0, -9000, move);
    EXPECT_EQ(cl.view_angles, (Vec3{-70, cl.view_angles[YAW], 0}));
    // The filter averages two samples, so the 10 of the first call turns another 0.33 here
    // although x was 0.
    EXPECT_FLOAT_EQ(cl.view_angles[YAW], -0.66f);

    Run("m_filter 0; lookstrafe 1");
    IN_ApplyMouseMotion(10, 0, move);
    Run("in_mlook 0");
    IN_ApplyMouseMotion(0, 10, move);
    EXPECT_FLOAT_EQ(move.side_move, 24);
    EXPECT_FLOAT_EQ(move.forward_move, -30);
}

struct VirtualJoystick {
    VirtualJoystick() {
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 6, 40, 1);
        device = SDL_JoystickOpen(index);
    }
    int index;
    SDL_Joystick* device;
};

struct Joystick : testing::Test, VirtualJoystick, ClientFixture {
    using ClientFixture::Run;

    void SetUp() override {
        // A failed attach returns -1 and skips the tests as well.
        if (index != 0)
            GTEST_SKIP() << "a real joystick comes before the virtual one";
        host_frame_seconds = 0.1;
        Run("joystick 1");
    }

    MoveCommand Deflect(int axis, int16_t value) {
        SDL_JoystickSetVirtualAxis(device, axis, value);
        MoveCommand move;
        IN_ApplyJoystick(move);
        SDL_JoystickSetVirtualAxis(device, axis, 0);
        return move;
    }
};

TEST_F(Joystick, AxesTurnLookAndMove) {
    Deflect(0, 4000); // within the threshold
    Deflect(0, 16384);
    Deflect(1, 16384);
    EXPECT_FLOAT_EQ(cl.view_angles[YAW], -7);
    EXPECT_FLOAT_EQ(cl.view_angles[PITCH], 7.5f);
    Run("in_mlook 0");
    EXPECT_EQ(Deflect(1, -32768).forward_move, 200);

    EXPECT_EQ(Run("joyadvanced 1; joyname pad; joyadvaxisv 3; joyadvaxisr 20; joyadvancedupdate"),
              "\npad configured\n\n");
    EXPECT_EQ(Deflect(5, 16384).side_move, -175);
    Deflect(3, 16384);
    EXPECT_FLOAT_EQ(cl.view_angles[YAW], -97);
    Run("joywwhack2 1");
    Deflect(3, -8000); // the curve makes it -5986
    // The 16384 above turned 90 degrees, so -5986 turns 32.9 the other way, and -97 + 32.9 is
    // -64.1.
    EXPECT_NEAR(cl.view_angles[YAW], -64.1, 0.05);
}

TEST_F(Joystick, ButtonsAndTheHatAreKeysUntilItIsUnplugged) {
    // Button 39 has no key to press, so it must not show up among the names.
    for (int button : {0, 4, 39})
        SDL_JoystickSetVirtualButton(device, button, 1);
    SDL_JoystickSetVirtualHat(device, 0, SDL_HAT_RIGHT);
    const auto held = [] {
        IN_JoyButtons();
        std::string names;
        for (int key = 0; key < NUM_KEYS; key++)
            names += Key_IsDown(key) ? Key_NameOf(key) + " " : "";
        return names;
    };
    EXPECT_EQ(held(), "JOY1 AUX5 AUX30 ");
    SDL_JoystickSetVirtualHat(device, 0, SDL_HAT_RIGHTUP);
    EXPECT_EQ(held(), "JOY1 AUX5 ");
    SDL_JoystickDetachVirtual(index);
    EXPECT_EQ(held(), "");
}

} // namespace

// Start-up, the length of a frame, its reports, and the end of one that is abandoned.
#include "core/args.h"
#include "core/files/file_system.h"
#include "core/host_state.h"
#include "core/memory/hunk.h"
#include "server/server.h"
#include "support/core_fixture.h"
#include "support/host_fixture.h"
#include "support/server_fixture.h"

#include <gmock/gmock.h>

namespace {

using namespace testing;

// Each case takes two frames: the first carries out the settings, and only the second, with a
// given elapsed time, is measured.
TEST(Frames, AreCappedScaledAndClamped) {
    HostFixture host({"-dedicated"});
    constexpr double SKIPPED = 0;
    const struct {
        const char* settings;
        double elapsed, length;
    } cases[] = {
        {"", 0.025, 0.025},
        {"", 0.01, SKIPPED},
        {"", 2, 0.1},
        {"max_fps 200", 0.01, 0.01},
        {"max_fps 0", 0.01, SKIPPED},
        {"slowmo 0.5", 0.025, 0.0125},
        {"slowmo 0.0001", 0.025, 0.001},
        {"slowmo 0", 0.025, 0.025},
        {"host_framerate 0.5", 0.025, 0.5},
    };
    // The settings stay in force from case to case, so their order counts. The cap is held against
    // the elapsed time before scaling: with slowmo at 0.0001 the frame lasts only 0.001 s, yet it
    // is not skipped.
    for (const auto& c : cases) {
        host.Pass(c.settings);
        const double clock = host_frame_clock;
        const int number = host_frame_number;
        host.Pass("", c.elapsed);
        EXPECT_NEAR(host_frame_clock - clock, c.length, 1e-6) << c.settings << " " << c.elapsed;
        EXPECT_EQ(host_frame_number - number, c.length == SKIPPED ? 0 : 1);
    }
    // No later case sets max_fps, so this is what "max_fps 0" was turned into. At 80 a frame needs
    // 1/80 = 0.0125 s, which is why 0.01 is skipped and 0.025 is not.
    EXPECT_STREQ(Cvar_GetText("max_fps"), "80.000000");
}

TEST(Frames, AreTimedOnRequest) {
    HostFixture host({"-dedicated"});
    EXPECT_THAT(host.Pass("host_speeds 1"), MatchesRegex(" *[0-9]+ tot +[0-9]+ server +[0-9]+ gfx +[0-9]+ snd\n"));
    std::string printed = host.Pass("host_speeds 0; serverprofile 1");
    // The count starts at 2 because the pass that switched the profile on was the first. Passes 1
    // to 999 print nothing and the 1000th reports.
    for (int frame = 2; frame < 1000; frame++)
        printed += host.Pass();
    EXPECT_EQ(printed, "");
    EXPECT_THAT(host.Pass(), MatchesRegex("serverprofile:  0 clients +[0-9]+ msec\n"));
}

TEST(Frames, AnErrorStopsADedicatedServersLevelAndThenTheProgram) {
    HostFixture host({"-dedicated", "+map", "arena"});
    ASSERT_TRUE(sv_state.active);
    progs_globals.frame_start_function = {};
    EXPECT_EQ(ErrorText<FatalError>([&] { host.Pass(); }), "Host_Error: PR_ExecuteProgram: NULL function\n");
    EXPECT_FALSE(sv_state.active);
}

TEST(Frames, AnErrorInASavedGameStopsOnlyADedicatedServersLevel) {
    HostFixture host({"-dedicated", "1", "+map", "start"});
    host.Pass("save good");
    const std::string good = ReadFile(*COM_GamePath("good.sav"));
    // Both texts load without complaint and fail only once a frame runs. The first entity is due
    // to think at 0.1 but has no function to call.
    const std::pair<std::string, const char*> cases[] = {
        {R"({ "next_think" "0.1" })", "NULL function"},
        {R"({ "next_think" "0.1" "think" "func_wall" "model" "progs/player.mdl" } { "move_type" "6" "velocity" "1 0 0" })",
         "non bsp model"},
    };
    for (const auto& [entities, fault] : cases) {
        ASSERT_TRUE(COM_WriteFile("wild.sav", AsBytes(good + entities)));
        const std::string loading = host.Pass("load wild");
        ASSERT_TRUE(sv_state.active) << loading;
        // A loaded level is paused until its player is back. Still paused, it would not run the
        // entities, and the fault would not show.
        sv_state.paused = false;
        EXPECT_THAT(host.Pass(), ContainsRegex(std::string("Couldn't play the saved game: .*") + fault));
        EXPECT_FALSE(sv_state.active);
    }
    // Unlike the fatal error of the test before, this one leaves the program able to start another
    // level.
    host.Pass("map arena");
    EXPECT_TRUE(sv_state.active);
}

TEST(StartUp, MinmemoryKeepsToTheLeastThatTheGameNeeds) {
    const HostFixture host({"-dedicated", "-minmemory", "-tavel"});
    // What is used and what is free are added up, so the sum does not depend on how much start-up
    // has already taken.
    EXPECT_NEAR(Hunk_LowUsed() + std::ssize(Hunk_FreeSpace()), 6619136, 1024);
}

TEST(StartUp, TheSwitchesSetTheSlotsAndTheKindOfGame) {
    const CoreFixture core;
    const struct {
        std::vector<std::string> switches;
        int players, slots;
    } cases[] = {
        {{}, 1, 8},
        {{"-dedicated"}, 8, 8},
        {{"-dedicated", "2"}, 2, 8},
        {{"-listen", "0"}, 8, 8},
        {{"-listen", "100"}, 64, 64},
    };
    // A count of 0 falls back to 8 players and 100 is cut to 64. The slots do not go below 8, even
    // for one player.
    for (const auto& c : cases) {
        COM_SetupArgs(c.switches);
        Host_SetupClientSlots();
        EXPECT_EQ(sv_persist.max_clients, c.players);
        EXPECT_EQ(sv_persist.slot_limit, c.slots);
        EXPECT_EQ(deathmatch.IsOn(), c.players > 1);
    }
}

} // namespace

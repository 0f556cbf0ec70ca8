// Recording, playing and timing demos.
#include "client/client.h"
#include "client/demo.h"
#include "core/host_state.h"
#include "support/client_fixture.h"

#include <gmock/gmock.h>

#include <filesystem>

using formats::ByteWriter;
using testing::HasSubstr;

namespace {

struct Demos : testing::Test, ClientFixture {
    using ClientFixture::Run;

    // A sign-on at time 1, and then a message every tenth of a second.
    void AddDemo(int frames) {
        // The messages of AddDemo carry times 1.1, 1.2 and so on, so a demo of 20 frames ends at
        // time 3.
        std::vector<Bytes> messages{SignOn().bytes};
        for (int i = 1; i <= frames; i++)
            messages.push_back(ByteWriter().U8(svc_time).F32(1 + static_cast<float>(i) / 10).bytes);
        AddFile("walk.dem", Demo(messages, "7\n"));
    }

    // Plays the part of the host loop: it moves the clock and the frame number, which set the pace
    // of a demo. The connection is checked in each round because a demo that ends closes it.
    void Frames(int count, double seconds) {
        for (int i = 0; i < count; i++, host_frame_number++) {
            host_real_seconds += host_frame_seconds = seconds;
            if (CL_IsConnected())
                CL_ReadFromServer();
        }
    }
};

TEST_F(Demos, RecordsEachMessageWithTheViewAngles) {
    Run("record test");
    Connect();
    cl.view_angles = {1, 2, 3};
    Receive(ByteWriter().U8(svc_killedmonster));
    EXPECT_THAT(Run("stop"), HasSubstr("Completed demo"));
    ByteWriter expected;
    // First the track line, -1 when none is forced. Each message then follows as its length, the
    // view angles and its bytes: 27 is svc_killedmonster, and 2 the svc_disconnect that stop adds.
    expected.Text("-1\n").I32(1).Vector({1, 2, 3}).U8(27).I32(1).Vector({1, 2, 3}).U8(2);
    EXPECT_EQ(ReadFile("test.dem"), AsText(expected.bytes));
}

TEST_F(Demos, RefusesWhatItCannotDo) {
    // /dev/full can be opened but refuses every write, which tests a failure after the file was
    // opened.
    std::filesystem::create_symlink("/dev/full", dir.Path("vq1/full.dem"));
    const std::pair<const char*, const char*> cases[] = {
        {"record ../x", "Relative pathnames are not allowed."},
        {"record /tmp/x", "ERROR: couldn't open."},
        {"record full", "ERROR: couldn't"},
        {"stop", "Not recording a demo."},
        {"timedemo none", "ERROR: couldn't open."},
    };
    for (const auto& [command, answer] : cases)
        EXPECT_THAT(Run(command), HasSubstr(answer));
    EXPECT_FALSE(cl_persist.timedemo || cl_persist.demo_recording);
    EXPECT_EQ(cl_persist.demo_index, -1);
    // Has to come after the cases above, which expect answers given without a connection.
    Join();
    EXPECT_THAT(Run("record late"), HasSubstr("already connected"));
}

TEST_F(Demos, PlaysAtItsOwnPaceAndPauses) {
    AddDemo(20);
    Run("playdemo walk");
    EXPECT_EQ(cl_persist.forced_cd_track, 7);
    // 50 frames of 0.02 make one second, from time 1 to 2. The tolerance covers the 0.1 between
    // messages.
    Frames(50, 0.02);
    EXPECT_NEAR(cl.server_times[0], 2, 0.15);
    const double held = cl.server_times[0];
    Run("demopause 1");
    Frames(50, 0.02);
    EXPECT_EQ(cl.server_times[0], held);
    Run("demopause 0");
    // 1.6 seconds are more than the one second left, so the demo runs out and disconnects.
    Frames(80, 0.02);
    EXPECT_FALSE(CL_IsConnected());
}

TEST_F(Demos, ATimedDemoTakesOneMessageAFrame) {
    AddDemo(300);
    Run("timedemo walk");
    // 400 frames are more than the 301 messages need. The 299 that are counted take 0.01 each:
    // 2.99 seconds, or 100 a second.
    Frames(400, 0.01);
    EXPECT_THAT(TakeOutput(), HasSubstr("299 frames 2.9900000 seconds 100.0000000 fps"));
    EXPECT_FALSE(cl_persist.timedemo);
}

TEST_F(Demos, SurvivesDamagedFiles) {
    // 8001 is one more than MAX_MSGLEN, and a negative length must not pass as a small one.
    for (int length : {8001, -1}) {
        AddFile("bad.dem", ByteWriter().Text("-1\n").I32(length).Zeros(9000).bytes);
        Run("playdemo bad");
        EXPECT_EQ(ErrorText<HostError>([&] { Frames(1, 0.1); }), "Demo message > MAX_MSGLEN");
    }
    // The first file ends within its track line. The second promises 9 bytes, but after the 12 of
    // the angles just 2 are left. Both end the demo quietly, without a HostError.
    for (const Bytes& cut : {ByteWriter().Text("12").bytes, ByteWriter().Text("-1\n").I32(9).Zeros(14).bytes}) {
        AddFile("bad.dem", cut);
        Run("playdemo bad");
        Frames(1, 0.1);
        EXPECT_FALSE(CL_IsConnected());
    }
}

TEST_F(Demos, TheLoopWrapsAndStopsWhenEmpty) {
    AddDemo(1);
    cl_persist.demo_names[0] = "walk";
    // With a single name listed, the second round runs past the end of the list and has to come
    // back to the first.
    for (int round = 0; round < 2; round++) {
        CL_PlayNextDemo();
        EXPECT_THAT(Run(""), HasSubstr("Playing demo from walk.dem."));
    }
    cl_persist.demo_names[0] = "";
    CL_PlayNextDemo();
    EXPECT_EQ(TakeOutput(), "No demos listed with startdemos\n");
    EXPECT_EQ(cl_persist.demo_index, -1);
}

} // namespace

// The real executable in trouble: errors in the middle of a frame, a full disk, a sudden death, and a very long run.
#include "support/game_session.h"
#include "support/server_fixture.h"

#include <gmock/gmock.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/resource.h>

namespace {

using namespace testing;

constexpr int WIDTH = 320, HEIGHT = 240;

std::string ProcessPath(GameSession& game, const std::string& name) {
    return "/proc/" + std::to_string(game.Process().Pid()) + "/" + name;
}

// The first word after a label of the process's status.
std::string ProcessStatus(GameSession& game, std::string_view label) {
    std::ifstream status(ProcessPath(game, "status"));
    std::string word;
    while (status >> word && word != label) {
    }
    status >> word;
    return word;
}

std::vector<std::string> OpenFiles(GameSession& game) {
    std::vector<std::string> paths;
    std::error_code closed_meanwhile;
    for (const auto& descriptor : std::filesystem::directory_iterator(ProcessPath(game, "fd")))
        paths.push_back(std::filesystem::read_symlink(descriptor, closed_meanwhile));
    return paths;
}

class HostErrors : public Test {
protected:
    // Of the walls and the floor of "arena" from its starting spot, without the rain.
    Screenshot ArenaPicture() {
        game.StartMap("arena");
        return game.Capture("r_drawviewmodel 0; gl_particles 0; viewsize 120");
    }

    void ExpectRecoveryFrom(const std::string& error) {
        ASSERT_TRUE(game.WaitFor("Host_Error: " + error));
        EXPECT_THAT(game.Run("status"), HasSubstr("not connected"));
        game.Type("echo typed");
        game.Press("Return");
        EXPECT_TRUE(game.WaitFor("\ntyped"));
        EXPECT_GT(game.Capture().CountDifferences(game.Capture("clear"), {0, 0, WIDTH, HEIGHT}), 500)
            << "the console's text is on the screen";
    }

    void ExpectTheNextMapToWork() {
        const Screenshot after = ArenaPicture();
        for (const PixelArea area : {PixelArea{0, 200, 100, 40}, {0, 80, 60, 60}, {220, 0, 100, 40}})
            EXPECT_LT(Length(after.Average(area) - before.Average(area)), 5);
        EXPECT_THAT(game.Log(), Not(HasSubstr("GL error")));
        EXPECT_EQ(game.Stop(), 0);
    }

    GameSession game{{.width = WIDTH, .height = HEIGHT}};
    const Screenshot before = ArenaPicture();
};

TEST_F(HostErrors, InLoading) {
    const std::string whole = ReadFile(game.Path("maps/start.bsp"));
    WriteFile(game.Path("maps/half.bsp"), AsBytes(std::string_view(whole).substr(0, whole.size() / 2)));
    game.Run("changelevel half");
    ExpectRecoveryFrom("maps/half.bsp is damaged");
    ExpectTheNextMapToWork();
}

TEST_F(HostErrors, InGameLogic) {
    formats::Map pit = ServerFixture::Room();
    pit.AddEntity("info_player_start", {0, 0, 200});
    pit.AddBrushEntity("trigger_teleport", formats::BoxBrush({-64, -64, 0}, {64, 64, 8})).Set("target", "nowhere");
    WriteFile(game.Path("maps/pit.bsp"), formats::BuildMap(pit).bsp);
    game.Run("map pit");
    ASSERT_TRUE(game.WaitFor("a teleporter without a destination"));
    ExpectRecoveryFrom("Program error");
    ExpectTheNextMapToWork();
}

// A model that has left the cache is read again in the middle of the scene, and by then its file has changed.
TEST_F(HostErrors, InDrawing) {
    const std::string pack = ReadFile(game.Path("sample.pak"));
    const auto write_after_each_model_mark = [&](auto bytes_at) {
        constexpr std::string_view MARK = "VQPO";
        std::fstream file(game.Path("sample.pak"), std::ios::in | std::ios::out | std::ios::binary);
        for (size_t at = pack.find(MARK); at != std::string::npos; at = pack.find(MARK, at + 1))
            file.seekp(static_cast<std::streamoff>(at + MARK.size())) << bytes_at(at + MARK.size());
    };
    write_after_each_model_mark([](size_t) { return '\x7f'; });
    game.Run("flush");
    ExpectRecoveryFrom("progs/");
    write_after_each_model_mark([&](size_t at) { return pack[at]; });
    ExpectTheNextMapToWork();
}

class PlayersFiles : public Test {
protected:
    void SetUp() override {
        game.StartMap("start");
        ASSERT_THAT(game.Run("r_norefresh 1; host_framerate 0.01; pause; wait; wait; save kept"), HasSubstr("done."));
        saved = ReadFile(game.Path("kept.sav"));
    }

    // Not EXPECT_EQ, which would print both.
    bool AreWhole() {
        return ReadFile(game.Path("kept.sav")) == saved && ReadFile(game.Path("config.cfg")) == settings;
    }

    // Leaves the process stopped at a moment when it has a file of the save open.
    void CatchSaving() {
        for (;;) {
            game.Process().Signal(SIGSTOP);
            while (ProcessStatus(game, "State:") != "T")
                std::this_thread::yield();
            if (Value(OpenFiles(game), Contains(HasSubstr("kept.sav"))))
                return;
            Resume();
        }
    }

    void Resume() {
        game.Process().Signal(SIGCONT);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

    const std::string settings = "sensitivity \"7\"\n";
    GameSession game{
        {.files = {{"config.cfg", Bytes(settings.begin(), settings.end())}}, .width = WIDTH, .height = HEIGHT}};
    std::string saved;
};

// The paused game gives the same text at every save, so that a whole file is the first one.
TEST_F(PlayersFiles, SurviveAKillInTheMiddleOfASave) {
    game.Run("max_fps 1000; developer 0; alias again \"save kept; save kept; save kept; wait; again\"; bind F5 again");
    game.Press("F5");
    for (int moment = 0; moment < 20; moment++) {
        Resume();
        CatchSaving();
        ASSERT_TRUE(AreWhole());
    }
    game.Process().Signal(SIGKILL);
    ASSERT_EQ(game.WaitForExit(), 128 + SIGKILL);
    EXPECT_TRUE(AreWhole());
}

// A limit on the size of files makes a write fail part of the way, as a full disk does.
TEST_F(PlayersFiles, SurviveAFullDisk) {
    const auto limit_files_to = [&](size_t size) {
        const rlimit limit{size, size};
        ASSERT_EQ(prlimit(game.Process().Pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
    };
    game.Run("developer 0");
    const size_t room_for_the_log = game.Log().size() + 1000;
    ASSERT_LT(room_for_the_log, saved.size());
    limit_files_to(room_for_the_log);
    EXPECT_THAT(game.Run("save kept"), AllOf(HasSubstr("ERROR"), Not(HasSubstr("done."))));

    limit_files_to(100);
    EXPECT_EQ(game.Stop(), 0);
    EXPECT_TRUE(AreWhole());
    for (const auto& entry : std::filesystem::directory_iterator(game.Path("")))
        EXPECT_NE(entry.path().extension(), ".tmp");
}

// The log appears early in the start-up, long before the window does.
TEST(Interruption, DuringStartUpKeepsTheSettings) {
    const VirtualDisplay display;
    const class TempDir dir;
    std::filesystem::copy(BuildPath("game/vq1"), dir.Path("vq1"), std::filesystem::copy_options::recursive);
    std::filesystem::remove(dir.Path("vq1/zconsole.log"));
    dir.Write("vq1/config.cfg", "sensitivity \"7\"\n");
    ChildProcess engine(EngineCommand(dir.Path(), {"-condebug", "-window", "-nolan"}), display.Environment());
    while (!dir.Has("vq1/zconsole.log"))
        ASSERT_FALSE(engine.WaitForExit(0.001)) << engine.Output();
    engine.Signal(SIGINT);
    EXPECT_EQ(engine.WaitForExit(), 0);
    EXPECT_THAT(dir.Read("vq1/config.cfg"), HasSubstr("sensitivity \"7\""));
}

// Software GL keeps textures in the process's own memory, so that the resident size counts them too.
TEST(LongRun, TwoHundredLevelChangesLeaveNothingBehind) {
    constexpr int STAGES = 5, ROUNDS_A_STAGE = 10;
    constexpr int MAX_GROWTH_KILOBYTES = 4096;
    // The sanitizer would hold on to freed memory.
    GameSession game({.switches = {"-simsound"},
                      .width = WIDTH,
                      .height = HEIGHT,
                      .sound = true,
                      .environment = {"ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=0"}});
    game.Run("max_fps 200");

    // A frame that is being drawn takes megabytes for a moment, so each stage is measured by its least.
    std::vector<int> kilobytes(STAGES, INT_MAX);
    std::vector<size_t> descriptors(STAGES, SIZE_MAX);
    for (size_t stage = 0; stage < STAGES; stage++) {
        for (int round = 0; round < ROUNDS_A_STAGE; round++) {
            for (const char* change : {"map start", "save here; changelevel arena", "restart", "load here"})
                game.EnterLevel(change);
            game.Run("r_norefresh 1");
            kilobytes[stage] = std::min(kilobytes[stage], std::stoi(ProcessStatus(game, "VmRSS:")));
            descriptors[stage] = std::min(descriptors[stage], OpenFiles(game).size());
            game.Run("r_norefresh 0");
        }
    }
    // The allocator's own slack comes and goes by the stage, so that only a growth which lasts counts.
    const int early = std::max(kilobytes[0], kilobytes[1]), late = std::min(kilobytes[3], kilobytes[4]);
    EXPECT_LT(late - early, MAX_GROWTH_KILOBYTES) << PrintToString(kilobytes);
    EXPECT_THAT(descriptors, Each(descriptors[0]));
    EXPECT_THAT(game.Log(), Not(HasSubstr("Host_Error")));
}

} // namespace

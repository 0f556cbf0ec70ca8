// The real executable in trouble: errors in the middle of a frame, a full disk, and a sudden death.
#include "support/game_session.h"
#include "support/server_fixture.h"

#include <gmock/gmock.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

using namespace testing;

constexpr int WIDTH = 320, HEIGHT = 240;

// Holds a process, and lets its main thread go on only from one system call to the next.
class Stepper {
public:
    explicit Stepper(int process) : pid(process) {
        held = ptrace(PTRACE_SEIZE, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) == 0 &&
               ptrace(PTRACE_INTERRUPT, pid, nullptr, nullptr) == 0 && WaitForStop();
    }

    bool Holds() const { return held; }

    // False when the process has ended.
    bool Step() { return ptrace(PTRACE_SYSCALL, pid, nullptr, pending_signal) == 0 && WaitForStop(); }

    // Whether it has a file open whose path holds `name`, with something in it.
    bool IsWriting(const std::string& name) const {
        std::error_code closed_meanwhile;
        for (const auto& file : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
            if (std::filesystem::read_symlink(file, closed_meanwhile).string().find(name) != std::string::npos)
                return file.file_size() > 0;
        }
        return false;
    }

private:
    bool WaitForStop() {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status))
            return false;
        pending_signal = WSTOPSIG(status) == SIGTERM ? SIGTERM : 0;
        return true;
    }

    int pid;
    long pending_signal = 0;
    bool held;
};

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
        ASSERT_THAT(game.Run("r_norefresh 1; save kept"), HasSubstr("done."));
        saved = ReadFile(game.Path("kept.sav"));
    }

    // Not EXPECT_EQ, which would print both.
    bool AreWhole() {
        return ReadFile(game.Path("kept.sav")) == saved && ReadFile(game.Path("config.cfg")) == settings;
    }

    // A kill at any moment up to that one would leave the files as they are then.
    template <class Action>
    void ExpectWholeUntilKilledInWriting(const std::string& name, Action start_writing) {
        Stepper stepper(game.Process().Pid());
        if (!stepper.Holds())
            GTEST_SKIP() << "processes cannot be traced here";
        start_writing();
        bool running = true;
        while (running && AreWhole() && !stepper.IsWriting(name))
            running = stepper.Step();
        ASSERT_TRUE(running) << "it never wrote " << name;
        game.Process().Signal(SIGKILL);
        EXPECT_EQ(game.WaitForExit(), 128 + SIGKILL);
        EXPECT_TRUE(AreWhole());
    }

    const std::string settings = "sensitivity \"7\"\n";
    GameSession game{
        {.files = {{"config.cfg", Bytes(settings.begin(), settings.end())}}, .width = WIDTH, .height = HEIGHT}};
    std::string saved;
};

TEST_F(PlayersFiles, SurviveAKillInTheMiddleOfASave) {
    game.Run("bind F5 \"save kept\"");
    ExpectWholeUntilKilledInWriting("kept.sav", [&] { game.Press("F5"); });
}

TEST_F(PlayersFiles, SurviveAKillWhileTheSettingsAreWritten) {
    ExpectWholeUntilKilledInWriting("config.cfg", [&] { game.Process().Signal(SIGTERM); });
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
    CopySampleGame(dir);
    dir.Write("vq1/config.cfg", "sensitivity \"7\"\n");
    ChildProcess engine(EngineCommand(dir.Path(), {"-condebug", "-window", "-nolan"}), display.Environment());
    while (!dir.Has("vq1/zconsole.log"))
        ASSERT_FALSE(engine.WaitForExit(0.001)) << engine.Output();
    engine.Signal(SIGINT);
    EXPECT_EQ(engine.WaitForExit(), 0);
    EXPECT_THAT(dir.Read("vq1/config.cfg"), HasSubstr("sensitivity \"7\""));
}

} // namespace

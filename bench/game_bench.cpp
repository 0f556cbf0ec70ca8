// The real executable with the sample game, at 640 by 480 on software GL.
#include "platform/clock.h"
#include "support/game_session.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

namespace {

constexpr double POLL_SECONDS = 0.005, MAX_SECONDS = 120;

std::string Holding(const std::string& button, int frames) {
    std::string script = "+" + button + "\n";
    for (int frame = 0; frame < frames; frame++)
        script += "wait\n";
    return script + "-" + button + "\n";
}

// Across the court, through its pool and towards the terrace, and then a look all round.
void RecordWalk(GameSession& game) {
    game.EnterLevel("host_framerate 0.025; record walk start");
    game.Run(Holding("forward", 200));
    game.Run(Holding("left", 100));
    game.Run("disconnect; host_framerate 0");
}

struct DemoTiming {
    double frames = 0, seconds = 0;
};

DemoTiming TimeWalk(GameSession& game) {
    game.Run("timedemo walk");
    if (!game.WaitFor(" fps\n", MAX_SECONDS))
        throw std::runtime_error("the demo did not end");
    const std::string log = game.Log();
    std::istringstream report(log.substr(log.rfind('\n', log.rfind(" fps\n"))));
    DemoTiming timing;
    std::string unit;
    if (!(report >> timing.frames >> unit >> timing.seconds))
        throw std::runtime_error("the demo's timing is unreadable");
    return timing;
}

void TimedemoOfStart(benchmark::State& state) {
    GameSession game;
    RecordWalk(game);
    for ([[maybe_unused]] auto turn : state) {
        const DemoTiming timing = TimeWalk(game);
        state.SetIterationTime(timing.seconds);
        state.counters["frames"] = timing.frames;
        state.counters["fps"] = timing.frames / timing.seconds;
    }
}
BENCHMARK(TimedemoOfStart)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Signing on takes a few frames, so the level is sure to have been drawn when the script's waits are over.
void LaunchToFirstFrame(benchmark::State& state) {
    const VirtualDisplay display;
    for ([[maybe_unused]] auto turn : state) {
        const TempDir dir;
        std::filesystem::copy(BuildPath("game/vq1"), dir.Path("vq1"), std::filesystem::copy_options::recursive);
        WriteFile(dir.Path("vq1/launch.cfg"), AsBytes("developer 1; map start\n"
                                                      "wait; wait; wait; wait; wait; wait; wait; wait\n"
                                                      "echo level shown\n"));
        const std::string log = dir.Path("vq1/zconsole.log");
        std::filesystem::remove(log);

        const double start = Sys_Seconds();
        ChildProcess engine(EngineCommand(dir.Path(), {"-condebug", "-nosound", "-ip", "127.0.0.1", "-window", "-width",
                                                       "640", "-height", "480", "+exec", "launch.cfg"}),
                            display.Environment());
        while (!FileExists(log) || ReadFile(log).find("level shown") == std::string::npos) {
            if (engine.WaitForExit(POLL_SECONDS) || Sys_Seconds() - start > MAX_SECONDS)
                throw std::runtime_error("the game did not start: " + engine.Output());
        }
        state.SetIterationTime(Sys_Seconds() - start);
        if (const std::string text = ReadFile(log); text.find("CL_SignonReply: 4") > text.find("level shown"))
            throw std::runtime_error("the script ended before the level began");
    }
}
BENCHMARK(LaunchToFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

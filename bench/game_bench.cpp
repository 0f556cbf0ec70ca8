// The real executable with the sample game, at 640 by 480 on software GL.
#include "core/byte_reader.h"
#include "platform/clock.h"
#include "support/pilot.h"
#include "world/protocol.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <utility>

namespace {

// Runs the game as a separate process and takes its times from the outside. The timedemo benchmark
// records a walk, rewrites the recording without its standstills, plays it back in the same
// session and reads the result from the log. The launch benchmark starts a new process on a fresh
// copy of the game in every iteration and watches its console log for a marker. Both hand their
// own measurement to the benchmark as manual time, so preparation is not counted, and both throw
// when the game does not get as far as expected.
constexpr double POLL_SECONDS = 0.005, MAX_SECONDS = 120;

// From the gate to the last doors of "start": the court, the hall, the descent, the forge, its lift and the sanctum.
void RecordWalk(GameSession& game) {
    Pilot pilot(game);
    game.EnterLevel("record walk start");
    pilot.Wait(0.5f);
    // The route is a fixed list of points, so the player must neither die on the way nor be held
    // up by monsters that have noticed him.
    game.Run("god; notarget");
    for (const auto& [x, y] : std::initializer_list<std::pair<float, float>>{{0, -300},
                                                                             {210, -140},
                                                                             {210, 130},
                                                                             {60, 200},
                                                                             {0, 560},
                                                                             {0, 780},
                                                                             {150, 880},
                                                                             {260, 992},
                                                                             {512, 992},
                                                                             {512, 1504},
                                                                             {1240, 1504},
                                                                             {1290, 1440},
                                                                             {1290, 1260}})
        pilot.WalkTo(x, y);
    pilot.RideLift(1376, 1248, 152);
    pilot.WalkTo(1376, 1504);
    pilot.Face(1440, 1504);
    pilot.Hold("forward", 0.5f); // into the portal
    pilot.WalkTo(0, -1060);
    // The playback is timed in this same session. A fixed frame time or a view that is not drawn
    // would falsify it, so both settings go back to 0 after the recording.
    game.Run("disconnect; host_framerate 0; r_norefresh 0");
}

// Leaves out the frames that were recorded while the pilot had stopped the clock.
Bytes WithoutStandstills(ByteSpan demo) {
    constexpr int HEADER_BYTES = 16; // a message's length and the view angles
    ByteReader reader(demo);
    // A demo opens with a line of text. The reader stops just behind its newline, and the line is
    // kept unchanged.
    while (reader.U8() != '\n') {
    }
    Bytes kept(demo.begin(), demo.begin() + reader.Position());
    for (float shown_time = 0; reader.Remaining() > 0;) {
        // A copy of the reader peeks at the length, so Take still begins at the record's first
        // byte. A message of 40 bytes makes a record of 56.
        const ByteSpan record = reader.Take(HEADER_BYTES + ByteReader(reader).I32());
        ByteReader message = ByteReader(record).At(HEADER_BYTES);
        // Only a message that begins with the time can be dropped. Others, such as those of
        // signing on, are kept whatever they hold.
        if (message.U8() == svc_time) {
            const float time = message.F32();
            // The exchange stores the new time and yields the one before, so each timed message is
            // compared with the last timed one. Of the times 1.0, 1.0 and 1.1 the second is
            // dropped, with its whole record.
            if (std::exchange(shown_time, time) == time)
                continue;
        }
        kept.insert(kept.end(), record.begin(), record.end());
    }
    return kept;
}

struct DemoTiming {
    double frames = 0, seconds = 0;
};

DemoTiming TimeWalk(GameSession& game) {
    game.Run("timedemo walk");
    // The newline is part of the awaited text, so the line with the figures is complete before it
    // is parsed.
    if (!game.WaitFor(" fps\n", MAX_SECONDS))
        throw std::runtime_error("the demo did not end");
    const std::string log = game.Log();
    // The inner search finds the last report in the log and the outer one the start of its line.
    // The newline in front is skipped as white space, so "900 frames 4.5 seconds 200.0 fps" gives
    // 900 and 4.5.
    std::istringstream report(log.substr(log.rfind('\n', log.rfind(" fps\n"))));
    DemoTiming timing;
    std::string unit;
    if (!(report >> timing.frames >> unit >> timing.seconds))
        throw std::runtime_error("the demo's timing is unreadable");
    return timing;
}

void TimedemoOfStart(benchmark::State& state) {
    GameSession game({.environment = {"LP_NUM_THREADS"}}); // all the cores, as a player has them
    RecordWalk(game);
    // The filtered demo replaces the recorded one under the same name, which is the one that the
    // timedemo command plays.
    WriteFile(game.Path("walk.dem"), WithoutStandstills(AsBytes(ReadFile(game.Path("walk.dem")))));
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
        // A log that was copied along with the game could already hold the marker and end the wait
        // at once. Removing a file that is not there is no error.
        std::filesystem::remove(log);

        const double start = Sys_Seconds();
        ChildProcess engine(EngineCommand(dir.Path(), {"-condebug", "-nosound", "-ip", "127.0.0.1", "-window", "-width",
                                                       "640", "-height", "480", "+exec", "launch.cfg"}),
                            display.Environment());
        // The log does not exist until the engine has opened it, so its absence only means waiting
        // longer.
        while (!FileExists(log) || ReadFile(log).find("level shown") == std::string::npos) {
            // The wait for an exit is also the pause between two looks at the log, so the measured
            // time can be late by about 5 ms. An engine that ends early, or shows nothing for 120
            // seconds, is reported with its output.
            if (engine.WaitForExit(POLL_SECONDS) || Sys_Seconds() - start > MAX_SECONDS)
                throw std::runtime_error("the game did not start: " + engine.Output());
        }
        state.SetIterationTime(Sys_Seconds() - start);
        // A sign-on line that is absent gives npos, the largest position, so it fails this check
        // just as one behind the marker does.
        if (const std::string text = ReadFile(log); text.find("CL_SignonReply: 4") > text.find("level shown"))
            throw std::runtime_error("the script ended before the level began");
    }
}
BENCHMARK(LaunchToFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

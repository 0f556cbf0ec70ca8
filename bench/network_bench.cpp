// What a full dedicated server costs: the real executable, with 64 players running about over the loopback interface.
#include "support/engine_process.h"
#include "support/remote_client.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <fstream>

namespace {

// Starts a dedicated server as a child process, connects 64 clients from this process and lets
// them play in rounds. Around each round it reads the server's processor clock, which leaves out
// the work of the clients, and divides the difference by the frames that passed. The warm-up has
// to come before the first round: it shows that the players got in, and it keeps the cost of
// joining out of the ticks.
constexpr int PLAYERS = 64, WARM_UP_TICKS = 20, TICKS_A_ROUND = 100;

double ProcessorSeconds(int pid) {
    clockid_t clock{};
    timespec time{};
    clock_getcpuclockid(pid, &clock);
    clock_gettime(clock, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

double PeakResidentMegabytes(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    // Reads word by word up to the label of the peak resident size, which is followed by the size
    // in kilobytes: 20480 gives 20. Without the label the next read fails and the result is 0.
    for (std::string word; status >> word && word != "VmHWM:";) {
    }
    double kilobytes = 0;
    status >> kilobytes;
    return kilobytes / 1024;
}

// The time is the server's processor time for one tick, the kernel's share included. The targets are 2 ms and 40 MB.
void ServeFullServer(benchmark::State& state) {
    const int port = FreePort();
    ChildProcess server(EngineCommand(BuildPath("game"), {"-dedicated", std::to_string(PLAYERS), "-ip", "127.0.0.1",
                                                          "-port", std::to_string(port), "+map", "arena"}));
    if (!server.WaitFor("Mod. CRC is"))
        return state.SkipWithError("the server did not start");
    RemoteClients clients;
    for (int number = 0; number < PLAYERS; number++)
        clients.emplace_back(port, "player" + std::to_string(number));
    if (!PlayFrames(clients, WARM_UP_TICKS))
        return state.SkipWithError("the players did not get in");

    for (auto _ : state) {
        const int frames_before = clients.front().frames;
        const double seconds_before = ProcessorSeconds(server.Pid());
        if (!PlayFrames(clients, TICKS_A_ROUND))
            return state.SkipWithError("a player was dropped");
        // The first client's count of frames stands for the server's ticks. With 0.1 seconds of
        // processor time over 100 frames the iteration counts as 0.001 seconds, shown as 1 ms.
        state.SetIterationTime((ProcessorSeconds(server.Pid()) - seconds_before) /
                               (clients.front().frames - frames_before));
    }
    state.counters["resident_MB"] = PeakResidentMegabytes(server.Pid());
}
BENCHMARK(ServeFullServer)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

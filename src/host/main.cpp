// The program: prepares the process, turns the main loop, and ends in good order or on a fatal error.
#include "client/controls/input.h"
#include "client/controls/window_events.h"
#include "core/args.h"
#include "core/console.h"
#include "core/error.h"
#include "core/host_state.h"
#include "core/numbers.h"
#include "core/random.h"
#include "host/bridge.h"
#include "host/commands.h"
#include "host/host.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "platform/window.h"

#include <algorithm>
#include <ctime>
#include <memory>

namespace {

// Takes the process from its arguments to its exit code. The dedicated mode is settled first,
// because the bridge, the waiting and the error reports depend on it. RunEngine then reserves the
// heap, starts the clock, initialises the host and repeats Host_RunFrame until an exit request or
// LeaveProgram ends the loop. A std::exception that gets past it is reported by EndOnError, and
// the exit code is then a failure.
constexpr int64_t MIN_HEAP_SIZE = 8704 * KILOBYTE, MAX_HEAP_SIZE = 48 * MEGABYTE;
constexpr double FATAL_WAIT_SECONDS = 60;

// The longest sleep between two looks at Sys_ExitRequested.
constexpr double MAX_SLEEP_SECONDS = 0.1;

int64_t HeapSize() {
    // The argument counts in kilobytes and is not held to MIN_HEAP_SIZE and MAX_HEAP_SIZE. Without
    // it, 20 megabytes available out of 64 give 32, and larger machines stop at 48.
    if (const auto kilobytes = COM_ArgAfter("-heapsize"))
        return std::clamp<int64_t>(Com_ParseInt(*kilobytes) * KILOBYTE, 0, INT_MAX);
    const PhysicalMemory memory = Sys_PhysicalMemory();
    return std::clamp(std::max(memory.available, memory.total / 2), MIN_HEAP_SIZE, MAX_HEAP_SIZE);
}

HostParams PrepareHostParams() {
    const std::optional<std::string> directory = Sys_CurrentDirectory();
    if (!directory)
        Sys_Fatal("Couldn't determine current directory");

    // Left uninitialised, so that the pages the engine never uses cost nothing.
    const auto size = static_cast<size_t>(HeapSize());
    // Static, because HostParams holds only a span into this memory, which must outlive the call.
    static const std::unique_ptr<uint8_t[]> heap(new (std::nothrow) uint8_t[size]);
    if (!heap)
        Sys_Fatal("Not enough memory free; check disk space\n");
    return {*directory, {heap.get(), size}};
}

void SleepUntil(double time) {
    // A wait of 0.25 seconds becomes naps of 0.1, 0.1 and 0.05. A time already past returns at
    // once.
    while (Sys_Seconds() < time && !Sys_ExitRequested())
        Sys_Sleep(std::min(time - Sys_Seconds(), MAX_SLEEP_SECONDS));
}

void WaitForNextPass(double previous) {
    // Both waits count from the previous pass, so on a dedicated server the later time decides:
    // 0.0125 seconds for 80 frames and a sys_ticrate of 0.05 make 0.05, not their sum.
    SleepUntil(previous + Host_SecondsUntilFrame());
    if (sys_dedicated_mode)
        SleepUntil(previous + sys_ticrate.value);
    else
        VID_IdleWhileInactive();
}

void Sys_Setup() {
    Sys_StartClock(Com_ParseFloat(COM_ArgAfter("-starttime").value_or("")));
    Com_SeedRandom(static_cast<uint64_t>(std::time(nullptr)));
}

void RunUntilSignal() {
    for (double previous = Sys_Seconds(); !Sys_ExitRequested();) {
        WaitForNextPass(previous);
        // Read after the wait and kept as the next starting point, so that both the sleep and the
        // frame's own duration are counted.
        const double now = Sys_Seconds();
        Host_RunFrame(now - previous);
        previous = now;
    }
    Host_LeaveGame(); // as `quit` does, or the other side would wait for its time-out
}

void RunEngine() {
    const HostParams params = PrepareHostParams();
    Sys_Setup();
    Sys_ConsoleWrite("Host_Init\n");
    Host_Init(params);
    try {
        RunUntilSignal();
    } catch (const LeaveProgram&) {
    }
    Host_Close();
}

void ReportOnConsole(const std::string& message) {
    constexpr size_t FRAME_WIDTH = 35;
    const std::string stars = std::string(FRAME_WIDTH, '*') + "\n";
    Terminal_Write("\n" + stars + "ERROR: " + message + "\n" + "Press Enter to exit\n" + stars);
    const double deadline = Sys_Seconds() + FATAL_WAIT_SECONDS;
    // Without an interactive terminal this ends at once, so an unattended server does not linger.
    while (Terminal_IsInteractive() && !Sys_ReadConsoleLine() && Sys_Seconds() < deadline && !Sys_ExitRequested())
        Sys_Sleep(MAX_SLEEP_SECONDS);
}

void ReportFatalError(const char* caption, const std::string& message) {
    if (sys_dedicated_mode)
        return ReportOnConsole(message);
    Terminal_WriteError(caption + (": " + message) + "\n");
    IN_ReleaseMouse();
    Sys_ShowErrorBox(caption, message.c_str());
}

void EndOnError(const std::exception& error) {
    ReportFatalError("Zelvo Error", error.what());
    // Closing can fail too. An exception let out of here would leave main and terminate the
    // process without a report.
    try {
        Host_Close();
    } catch (const std::exception& second) {
        ReportFatalError("Double Zelvo Error", second.what());
    }
}

} // namespace

int main(int argc, char** argv) {
    // Skips the program's name, and gives an empty range if argc is 0.
    COM_SetupArgs({argv + std::min(argc, 1), argv + argc});
    sys_dedicated_mode = COM_HasArg("-dedicated");
    Sys_CatchSignals();

    // Declared outside the try block, so that it still exists while EndOnError reports.
    std::optional<ConBridge> bridge;
    if (sys_dedicated_mode)
        bridge.emplace();
    try {
        RunEngine();
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        EndOnError(error);
        return EXIT_FAILURE;
    }
}

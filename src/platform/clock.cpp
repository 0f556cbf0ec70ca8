// The high-resolution clock, and sleeping.
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace {

using Seconds = std::chrono::duration<double>;

TimeSource time_source{
    [] { return Seconds(std::chrono::steady_clock::now().time_since_epoch()).count(); },
    [](double seconds) { std::this_thread::sleep_for(Seconds(seconds)); },
};
// Added to each reading of the source. If the source reads 500 when the clock is started at 10,
// this is -490.
double clock_offset = 0;

} // namespace

void Sys_StartClock(double start_seconds) {
    clock_offset = start_seconds - time_source.now();
}

double Sys_Seconds() {
    return time_source.now() + clock_offset;
}

void Sys_Sleep(double seconds) {
    time_source.sleep(seconds);
}

void Sys_SetTimeSource(TimeSource source) {
    // Read from the old source before the swap, so that the clock carries on from the same time
    // although the new source may count from elsewhere.
    const double now = Sys_Seconds();
    time_source = source;
    Sys_StartClock(now);
}

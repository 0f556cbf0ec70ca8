// The high-resolution clock, and sleeping.
#pragma once

// Restarts the clock so that it reads `start_seconds` now.
void Sys_StartClock(double start_seconds);

// Seconds since the clock was started. It never steps back.
double Sys_Seconds();

void Sys_Sleep(double seconds);

inline void Sys_Nap() {
    Sys_Sleep(0.001);
}

// Replaces the system's clock and sleeping, so that a simulation can run time-outs faster than they pass.
struct TimeSource {
    double (*now)();
    void (*sleep)(double seconds);
};
void Sys_SetTimeSource(TimeSource source);

// The host: brings the engine up, runs it frame by frame, and shuts it down.
#pragma once

#include "core/bytes.h"

#include <string>

struct HostParams {
    std::string base_dir;
    std::span<uint8_t> memory; // aligned to HUNK_ALIGNMENT; lasts as long as the engine
};

// False until a frame has come to the start-up script, which reads the player's settings.
inline bool host_scripts_started = false;

// Once, after COM_SetupArgs.
void Host_Init(const HostParams& params);

// One pass of the main loop. Recovers from Host_Error and Host_EndGame; FatalError and LeaveProgram pass through.
void Host_RunFrame(double elapsed);

// How long after the last pass max_fps allows the next frame.
double Host_SecondsUntilFrame();

// Writes the configuration and releases the devices, however far start-up came. Only the first call does anything.
void Host_Close();

// Connects the hooks of the lower layers to the layers above them.
void Host_ConnectHooks();

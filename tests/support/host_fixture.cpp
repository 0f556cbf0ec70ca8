// The whole engine, brought up for a test.
#include "support/host_fixture.h"

#include "core/args.h"
#include "core/command_buffer.h"
#include "core/console.h"
#include "core/host_state.h"
#include "core/memory/hunk.h"
#include "host/host.h"

namespace {

alignas(HUNK_ALIGNMENT) std::array<uint8_t, 48 * MEGABYTE> memory;
std::string output;

} // namespace

HostFixture::HostFixture(std::vector<std::string> switches) {
    CopySampleGame(dir);
    switches.insert(switches.end(), {"-nolan", "-nojoy", "-simsound", "-window", "-width", "320", "-height", "240"});
    COM_SetupArgs(switches);
    sys_dedicated_mode = COM_HasArg("-dedicated");
    if (!sys_dedicated_mode) {
        display.emplace().UseInThisProcess();
        // With threads of its own, the driver keeps memory for as many frames as they ever fell behind, which depends
        // on how busy the machine is. Drawing in this thread, it holds the same after every frame.
        AdoptEnvironment({"LP_NUM_THREADS=0"});
    }
    con_listener = [](std::string_view text) { output += text; };
    Host_Init({dir.Path(), memory});
    Pass();
}

HostFixture::~HostFixture() {
    Host_Close();
    con_listener = nullptr;
}

std::string HostFixture::Pass(std::string_view text, double elapsed) {
    output.clear();
    Cbuf_AddText(std::string(text) + "\n");
    Host_RunFrame(elapsed);
    return output;
}

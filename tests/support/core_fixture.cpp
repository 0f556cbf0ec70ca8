// The core, brought up for a test.
#include "support/core_fixture.h"

#include "core/args.h"
#include "core/command.h"
#include "core/command_buffer.h"
#include "core/console.h"
#include "core/files/file_system.h"
#include "core/host_state.h"
#include "core/memory/hunk.h"

#include <utility>

namespace {

constexpr size_t MAX_KEPT_OUTPUT = 1 << 20;

alignas(HUNK_ALIGNMENT) std::array<uint8_t, 48 << 20> memory;
std::string output;

// The size is tested before the append, so a text is kept whole or not at all, and the last one
// may carry the output past the limit. Later text is dropped until TakeOutput empties the string.
void Keep(std::string_view text) {
    if (output.size() < MAX_KEPT_OUTPUT)
        output += text;
}

} // namespace

CoreFixture::CoreFixture(const std::vector<std::string>& args, bool mount) {
    // The listener comes first so that text printed during the setup is caught too. The arguments
    // must be in place before -dedicated is looked up, and the game directory must exist before
    // Mount.
    con_listener = Keep;
    COM_SetupArgs(args);
    sys_dedicated_mode = COM_HasArg("-dedicated");
    Memory_Init(memory);
    Cmd_Setup([] {});
    Cvar_RegisterVariables({&show_fps, &slowmo, &sys_ticrate, &teamplay, &developer, &skill, &deathmatch, &coop,
                            &pausable, &debug_textures});
    Con_Setup();
    Sys_CreateDirectory(dir.Path("vq1"));
    if (mount)
        Mount();
    TakeOutput();
}

CoreFixture::~CoreFixture() {
    con_listener = nullptr;
}

void CoreFixture::Mount() {
    COM_Setup(dir.Path());
}

void CoreFixture::AddFile(std::string_view name, ByteSpan contents) const {
    dir.Write("vq1/" + std::string(name), contents);
}

std::string CoreFixture::ReadFile(std::string_view name) const {
    return dir.Read("vq1/" + std::string(name));
}

std::string CoreFixture::TakeOutput() {
    return std::exchange(output, {});
}

std::string CoreFixture::Run(std::string_view text) {
    // Older output is thrown away here, so the result holds just what this text printed.
    TakeOutput();
    Cbuf_AddText(std::string(text) + "\n");
    Cbuf_RunLines();
    return TakeOutput();
}

// Start-up and shutdown, in order.
#include "host/host.h"

#include "client/chase.h"
#include "client/client.h"
#include "client/controls/input.h"
#include "client/controls/keys.h"
#include "client/hud/console_panel.h"
#include "client/hud/status_bar.h"
#include "client/menu/menu.h"
#include "client/screen.h"
#include "client/view.h"
#include "core/args.h"
#include "core/command.h"
#include "core/command_buffer.h"
#include "core/console.h"
#include "core/error.h"
#include "core/files/file_system.h"
#include "core/host_state.h"
#include "core/memory/hunk.h"
#include "host/commands.h"
#include "host/cvars.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "renderer/flat/draw.h"
#include "renderer/renderer.h"
#include "renderer/video.h"
#include "resources/model.h"
#include "resources/palette.h"
#include "resources/wad.h"
#include "server/progs/progs.h"
#include "server/server.h"
#include "sound/cd_audio.h"
#include "sound/sound.h"
#include "world/client_state.h"

#include <utility>

namespace {

constexpr size_t MIN_MEMORY_STANDARD = 5570560, MIN_MEMORY_EXPANSION = 6619136;

constexpr const char* CONFIG_FILE = "config.cfg";

// A config.cfg that was there at start-up holds settings that this run may not have: it is replaced only once the run
// has read that very file whole, and never when it could not be opened, even if another game directory had one to read.
bool config_was_there = false, config_unreadable = false;

constexpr const char* BANNER = R"(
 ######  ######  #       #     #   ####
     #   #       #       #     #  #    #
    #    ####    #        #   #   #    #
   #     #       #        #   #   #    #
  #      #       #         # #    #    #
 ######  ######  ######     #      ####

)";

std::span<uint8_t> UsableMemory(std::span<uint8_t> block) {
    const size_t host_min_memory = com_standard_game ? MIN_MEMORY_STANDARD : MIN_MEMORY_EXPANSION;
    if (block.size() < host_min_memory)
        Sys_Fatal("Only %4.1f megs of memory available, can't execute game", Megabytes(block));
    return COM_HasArg("-minmemory") ? block.first(host_min_memory) : block;
}

void Host_RegisterVariables() {
    Host_RegisterCommands();
    Cvar_RegisterVariables({&show_fps, &max_fps, &host_framerate, &host_speeds, &slowmo, &sys_ticrate, &serverprofile,
                            &fraglimit, &timelimit, &teamplay, &samelevel, &noexit, &developer, &skill, &deathmatch,
                            &coop, &pausable, &temp1, &debug_textures});
    Host_SetupClientSlots();
}

void SetupClient(size_t memory_size) {
    Host_LoadPaletteFile();
    if (!COM_FindFile("gfx/colormap.lmp"))
        Sys_Fatal("Couldn't load gfx/colormap.lmp");
    VID_Setup();
    Draw_Setup();
    SCR_Setup();
    R_SetupRenderer();
    S_PauseOutput(); // until the window is active
    S_Setup(memory_size);
    CDAudio_Init();
    Sbar_LoadPics();
    CL_Setup();
    IN_Setup();
}

void NoteConfigFile() {
    const std::optional<std::string> path = COM_GamePath(CONFIG_FILE);
    config_was_there = path && Sys_Exists(*path);
    config_unreadable = config_was_there && !Sys_CanOpen(*path);
}

// Why the config.cfg of the game directory must not be replaced, if it must not: this run may not have its settings.
// The file that `exec config.cfg` ran may be another one, from a pack or from another game directory.
std::optional<std::string> WhyConfigIsKept(const std::string& path) {
    const std::string not_whole = "config.cfg was not read whole, so it is left as it was.\n";
    const std::optional<FileStream> file = config_unreadable ? std::nullopt : FileStream::Open(path);
    if (!file)
        return not_whole;
    switch (Cbuf_ScriptRun(file->Origin())) {
    case ScriptRun::Whole: return std::nullopt;
    case ScriptRun::Unfinished: return not_whole;
    case ScriptRun::NotRun: break;
    }
    if (const std::optional<FileStream> ran = COM_FindFile(CONFIG_FILE);
        ran && Cbuf_ScriptRun(ran->Origin()) != ScriptRun::NotRun)
        return "The config.cfg that ran is not the one in " + com_game_directory + ", so that one is left as it was.\n";
    return "config.cfg was not run, so it is left as it was.\n";
}

// Settings that have not been read must not be replaced by the defaults: neither before the start-up script has run,
// nor when this run did not read all of the config.cfg that was there, by whatever name it ran.
void Host_WriteConfig() {
    if (!host_scripts_started || sys_dedicated_mode)
        return;
    const std::optional<std::string> path = COM_GamePath(CONFIG_FILE);
    if (path && config_was_there && Sys_Exists(*path))
        if (const std::optional<std::string> why = WhyConfigIsKept(*path))
            return Con_Write("%s", why->c_str());
    if (!COM_WriteFile(CONFIG_FILE, AsBytes(Key_SaveBindings() + Cvar_SaveArchived())))
        Con_Write("Couldn't write config.cfg.\n");
}

} // namespace

void Host_Init(const HostParams& params) {
    const std::span<uint8_t> memory = UsableMemory(params.memory);
    Host_ConnectHooks();

    Memory_Init(memory);
    Cmd_Setup(Cmd_SendToServer);
    V_Setup();
    Chase_Setup();
    COM_Setup(params.base_dir);
    Host_RegisterVariables();
    W_LoadWadFile("gfx.wad");
    Key_Setup();
    Con_Setup();
    Con_RegisterKeyCommands();
    Menu_Setup();
    PR_RegisterCommands();
    Mod_Setup();
    NET_Init();
    SV_Setup();
    Menu_ScanExtraMaps();

    Con_Write("Exe: 18:39:19 Sep 19 2002\n");
    Con_Write("%4.1f megabyte heap\n", Megabytes(memory));
    Con_Write("%s", BANNER);
    if (!sys_dedicated_mode)
        SetupClient(memory.size());

    NoteConfigFile();
    Cbuf_PrependText("exec zelvo.rc\n");
    Hunk_AllocName(0, "-HOST_HUNKLEVEL-");
    host_hunk_mark = Hunk_LowUsed();
    host_initialized = true;
    Sys_ConsoleWrite("========Zelvo Initialized=========\n");
}

void Host_Close() {
    static bool host_shutting_down = false;
    if (std::exchange(host_shutting_down, true))
        return Terminal_Write("recursive shutdown\n");
    Host_WriteConfig();
    CDAudio_Shutdown();
    NET_Stop();
    S_CloseDevice();
    IN_Teardown();
    VID_Release();
}

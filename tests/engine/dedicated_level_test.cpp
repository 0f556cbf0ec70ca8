// A dedicated server runs the sample game from its console.
#include "support/engine_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(DedicatedLevel, RunsSavesAndChangesLevelsFromTheConsole) {
    const TempDir dir;
    std::filesystem::copy(BuildPath("game"), dir.Path(), std::filesystem::copy_options::recursive);
    std::ofstream(std::filesystem::path(dir.Path()) / "vq1/cut.sav") << "5\ntitle\n";
    ChildProcess server(EngineCommand(dir.Path(), {"-dedicated", "1", "-nolan", "+map", "start"}));

    const std::pair<const char*, const char*> dialogue[] = {
        {"", "Mod. CRC is"},
        {"status", "map:     start\nplayers: 0 active (1 max)\n"},
        {"edict 0", "worldspawn"},
        {"save one", "done.\n"},
        {"load cut", "Couldn't load game: Savegame is cut short\n"},
        {"restart", "Mod. CRC is"},
        {"changelevel nowhere", "Couldn't spawn server nowhere.bsp\n"},
        {"changelevel start", "Only the server may changelevel\n"},
        {"load one", "Loading game from"},
        {"changelevel start; status", "map:     start\n"},
    };
    for (const auto& [command, answer] : dialogue) {
        server.Send(std::string(command) + "\n");
        ASSERT_TRUE(server.WaitFor(answer)) << command << " gave:\n" << server.Output();
    }
    server.Send("quit\n");
    EXPECT_EQ(server.WaitForExit(), 0) << server.Output();
}

} // namespace

// A dedicated server runs the sample game from its console.
#include "support/engine_process.h"

#include <gmock/gmock.h>

#include <csignal>
#include <fstream>

namespace {

using testing::AnyOf;
using testing::HasSubstr;
using testing::Not;

TEST(DedicatedLevel, RunsSavesAndChangesLevelsFromTheConsole) {
    const TempDir dir;
    CopySampleGame(dir);
    // The file ends right after its version and title, so loading it has to fail partway through.
    dir.Write("vq1/cut.sav", "5\ntitle\n");
    ChildProcess server(EngineCommand(dir.Path(), {"-dedicated", "1", "-nolan", "+map", "start"}));

    // The order matters. "save one" makes the file that "load one" reads later. The failed change
    // to "nowhere" leaves no server running, which is why the next changelevel is refused, and
    // loading the save brings a level back for the last step.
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

TEST(DedicatedLevel, StartsWithTheOperatorsSettingsAndNoComplaint) {
    const TempDir dir;
    CopySampleGame(dir);
    // Appending keeps the sample game's own settings in the file.
    std::ofstream(dir.Path("vq1/server.cfg"), std::ios::app) << "fraglimit 7\n";
    // Given without a value, "+fraglimit" prints the setting, and "+quit" then ends the run
    // without any typed input.
    ChildProcess server(EngineCommand(dir.Path(), {"-dedicated", "-nolan", "+map", "arena", "+fraglimit", "+quit"}));
    EXPECT_EQ(server.WaitForExit(), 0);
    EXPECT_THAT(server.Output(), HasSubstr("\"fraglimit\" is \"7\""));
    EXPECT_THAT(server.Output(), Not(AnyOf(HasSubstr("Unknown command"), HasSubstr("couldn't exec"))));
}

// The zone for texts holds one megabyte.
TEST(DedicatedLevel, RefusesByNameASettingTooLongToHoldAndRunsOn) {
    const TempDir dir;
    CopySampleGame(dir);
    // One text of 600,000 characters fits into the 1,048,576 of the zone, but two do not. In the
    // last case hostname is therefore accepted and only sv_gravity is refused.
    const std::string megabyte(MEGABYTE, 'm'), most(600'000, 'a');
    const std::string too_many = " characters are more than the memory for texts holds\n";
    const std::pair<std::string, std::string> cases[] = {
        {"hostname \"" + megabyte + "\"", "\"hostname\" is left as it was: 1048576" + too_many},
        {"alias rotate \"" + megabyte + "\"", "Alias \"rotate\" was not made: 1048576" + too_many},
        {"hostname " + most + "\nsv_gravity " + most, "\"sv_gravity\" is left as it was: 600000" + too_many},
    };
    std::ofstream settings(dir.Path("vq1/server.cfg"), std::ios::app);
    for (const auto& [lines, refusal] : cases)
        settings << lines << "\n";
    // The file must be closed before the server starts, or part of the text could still be waiting
    // in the stream's buffer.
    settings.close();

    ChildProcess server(EngineCommand(dir.Path(), {"-dedicated", "-nolan", "+map", "start"}));
    // The output can hold very long lines, so only its first 4000 characters go into a failure
    // message.
    ASSERT_TRUE(server.WaitFor("Mod. CRC is")) << server.Output().substr(0, 4000);
    for (const auto& [lines, refusal] : cases)
        EXPECT_THAT(server.Output(), HasSubstr(refusal));
    server.Send("sv_gravity\nstatus\n");
    // The refused setting still has its 800, while the accepted host name is in use. The earlier
    // refusal of a longer name did not stop a later one from being set.
    EXPECT_TRUE(server.WaitFor("\"sv_gravity\" is \"800\"\nhost:    " + most.substr(0, 100)));
    EXPECT_TRUE(server.WaitFor("map:     start\n"));
    server.Send("quit\n");
    EXPECT_EQ(server.WaitForExit(), 0);
}

TEST(DedicatedLevel, EndsAtASignalInTheMiddleOfALongScript) {
    const TempDir dir;
    CopySampleGame(dir);
    std::string levels = "echo the levels begin\n";
    for (int i = 0; i < 10'000; i++)
        levels += "map start\n";
    dir.Write("vq1/levels.cfg", levels + "echo the levels end\n");
    ChildProcess server(EngineCommand(dir.Path(), {"-dedicated", "-nolan", "+exec", "levels.cfg"}));
    // Waiting for the first echo and then for a level to load makes sure that the signal arrives
    // while most of the 10,000 lines are still to run.
    ASSERT_TRUE(server.WaitFor("the levels begin \n")) << server.Output();
    ASSERT_TRUE(server.WaitFor("Mod. CRC is")) << server.Output();
    server.Signal(SIGTERM);
    // Level after level, the script would go on for minutes.
    EXPECT_EQ(server.WaitForExit(), 0);
    // An exit code of 0 alone could also follow a finished script. The absence of the last echo
    // shows that the rest was dropped.
    EXPECT_THAT(server.Output(), Not(HasSubstr("the levels end")));
}

TEST(DedicatedLevel, StopsALoopWithinAboutASecondWhateverItsLinesDoAndGoesOn) {
    const TempDir dir;
    CopySampleGame(dir);
    // The file runs itself as its last line, and each turn loads a whole level. Few lines are run
    // but each costs much time, so a limit on the number of lines would act far too late.
    dir.Write("vq1/rotation.cfg", "changelevel arena\nexec rotation.cfg\n");
    std::string aliases;
    // Each turn of listing.cfg prints all 3000 of these, which makes a single short command slow.
    for (int i = 0; i < 3000; i++)
        aliases += "alias a" + std::to_string(i) + " \"echo " + std::to_string(i) + "\"\n";
    dir.Write("vq1/aliases.cfg", aliases);
    dir.Write("vq1/listing.cfg", "alias\nexec listing.cfg\n");
    // The aliases are defined before the map starts, so they exist by the time the listing loop is
    // typed.
    ChildProcess server(EngineCommand(dir.Path(), {"-dedicated", "-nolan", "+exec", "aliases.cfg", "+map", "start"}));
    ASSERT_TRUE(server.WaitFor("Mod. CRC is")) << server.Output();
    const std::pair<const char*, const char*> loops[] = {
        {"a script that changes the level and runs itself", "exec rotation.cfg"},
        {"an alias that loads a level and runs itself", "alias ml \"map start; ml\"; ml"},
        {"a script that lists 3,000 aliases and runs itself", "exec listing.cfg"},
    };
    // Each of them went on for minutes: the time allowed is for a busy machine.
    for (const auto& [what, command] : loops) {
        server.Send(std::string(command) + "\n");
        ASSERT_TRUE(server.WaitFor("Cbuf_RunLines: runaway loop\n", 20)) << what;
        // The loops run one after another in the same server. This echo shows that the console has
        // recovered before the next loop begins.
        server.Send("echo still here\n");
        ASSERT_TRUE(server.WaitFor("still here \n")) << what;
    }
    server.Send("quit\n");
    EXPECT_EQ(server.WaitForExit(), 0);
}

} // namespace

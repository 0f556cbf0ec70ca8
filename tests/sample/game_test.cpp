// The generator as a whole: the same game every time, which the engine can load, beside the player's own files.
#include "sample/game.h"

#include "resources/model.h"
#include "sample/catalog.h"
#include "support/core_fixture.h"

#include <gtest/gtest.h>

namespace sample {

namespace {

// The files on disk come from the build's own run of the generator, so anything that varies
// between processes, such as an address or an unseeded number, would show as a difference here.
TEST(SampleGame, IsWhatTheBuildWroteInAnotherProcess) {
    const Game game = GenerateGame();
    const std::string directory = BuildPath("game/vq1/");
    // Not EXPECT_EQ, which would print megabytes.
    EXPECT_TRUE(ReadFile(directory + "sample.pak") == AsText(formats::WritePack(game.packed)));
    for (const auto& [name, contents] : game.loose)
        EXPECT_TRUE(ReadFile(directory + name) == AsText(contents)) << name;
}

TEST(SampleGame, InstallingAgainKeepsThePlayersFiles) {
    const Game game = GenerateGame();
    const TempDir dir;
    // The first installation goes into an empty directory, which shows that the default settings
    // and script are written when the player has none.
    InstallGame(game, dir.Path());
    EXPECT_TRUE(dir.Has("config.cfg"));
    EXPECT_TRUE(dir.Has("scripts/startup.txt"));

    const std::string players_files[] = {"config.cfg", "scripts/startup.txt", "s0.sav", "run.dem", "shot.png"};
    for (const std::string& name : players_files)
        dir.Write(name, "mine");
    // The pack is the opposite case to the player's files: an old one must be replaced, or the
    // player would keep playing stale data.
    dir.Write("sample.pak", "stale");
    InstallGame(game, dir.Path());

    EXPECT_TRUE(dir.Read("sample.pak").starts_with("PACK"));
    for (const std::string& name : players_files) {
        EXPECT_EQ(dir.Read(name), "mine") << name;
        EXPECT_FALSE(game.packed.contains(name)) << name << " would be hidden by the pack";
    }
}

TEST(SampleGame, EveryModelLoads) {
    CoreFixture core({}, false);
    // The pack has to be in place before Mount, since the models are then looked up by name inside
    // it.
    core.AddFile("sample.pak", ReadFile(BuildPath("game/vq1/sample.pak")));
    core.Mount();
    for (const char* name :
         {MODEL_PLAYER,     MODEL_SENTINEL,   MODEL_VIEW_SCATTER, MODEL_VIEW_LAUNCHER, MODEL_HEALTH,
          MODEL_ARMOR,      MODEL_SHELLS,     MODEL_ROCKETS,      MODEL_LAUNCHER,      MODEL_ROCKET,
          MODEL_TORCH,      MODEL_SCONCE,     MODEL_ORRERY,       MODEL_WISP,          MODEL_SIGIL,
          MODEL_GRASS,      "progs/bolt.mdl", "progs/bolt2.mdl",  "progs/bolt3.mdl",   "progs/beam.mdl",
          "progs/star2.mdl"})
        EXPECT_NE(Mod_LoadByName(name), nullptr) << name;
}

} // namespace

} // namespace sample

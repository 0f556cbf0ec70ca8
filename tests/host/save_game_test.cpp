// Saving a game and loading it back.
#include "client/screen.h"
#include "core/host_state.h"
#include "server/collision.h"
#include "support/server_fixture.h"

#include <gmock/gmock.h>

namespace {

using namespace formats::progs;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// The level has a crate on either side of the middle, at x = 200 and x = -200, and one player,
// since a game of more cannot be saved. The using declaration is needed because testing::Test has
// a Run of its own, which would make the name ambiguous.
struct SaveGame : testing::Test, ServerFixture {
    using ServerFixture::Run;

    SaveGame() : ServerFixture({"-dedicated", "1"}) {
        Program game = Game();
        game.Define("worldspawn", [] { builtin::SetLightStyle(3, "a z"); });
        game.Define("crate", [] {
            self[field::solid] = Solid::Box;
            builtin::SetBounds(self, Splat(-16), Splat(16));
        });
        formats::Map map = Room();
        map.world.Set("message", "the start");
        map.AddEntity("crate", {200, 0, 100});
        map.AddEntity("crate", {-200, 0, 100});
        // Set before the level starts, so that the save holds 2 and a load can be seen to bring it
        // back.
        Run("skill 2");
        Start(map, std::move(game));
        client = &Join();
    }

    // Sweeps a point from the middle of the room and gives the entity it meets, or null. A crate
    // reaches 16 units to each side, so a sweep to 300 meets the one at 200 at x = 184; without
    // the crate it ends in the open.
    static edict* HitAlongX(float x) { return SV_SweepPoint({0, 0, 100}, {x, 0, 100}, SweepType::Normal, nullptr).ent; }

    TestClient* client = nullptr;
};

TEST_F(SaveGame, LoadsBackToTheSameState) {
    // Characters that mean something in the file's own syntax. Braces, the line break and
    // backslashes come back as they were, but double quotes, which delimit the values, come back
    // as single ones.
    const std::string awkward = "} \"quoted\" {\n\\n\\";
    Find("crate").fields.message = PR_CopyString(awkward);
    AddBox({0, 200, 100}, MoveType::Bounce).fields.enemy = client->Player();
    progs_globals.killed_monsters = 3, progs_globals.total_monsters = 40;
    client->Slot().spawn_parameters[15] = 2.5f;
    client->SendMove({200, 0, 0});
    Tick(5);
    const Vec3 origin = client->Player().fields.origin;
    EXPECT_THAT(Run("save one"), EndsWith("/vq1/one.sav\ndone.\n"));
    // The version comes first, then a comment with underscores for blanks: the level's name filled
    // up to 22 characters, and each number to three.
    EXPECT_THAT(ReadFile("one.sav"), StartsWith("5\nthe_start_____________kills:__3/_40____\n"));

    // Twenty more ticks move the level on, so the second save can equal the first only if the load
    // brought everything back. Saving on the same command line catches the state as loaded.
    Tick(20);
    Run("skill 0; load one; save two.txt");
    EXPECT_EQ(ReadFile("two.txt"), ReadFile("one.sav"));
    EXPECT_EQ(skill.value, 2);
    EXPECT_EQ(Find("crate").fields.message.view(), "} 'quoted' {\n\\n\\");
    EXPECT_EQ(sv_state.light_styles[3], "a z");

    // The level waits for the player, who is not put in anew.
    Tick(20);
    // Connected but not yet signed on, the player still stands where it was saved. Signing on ends
    // the pause, and the saved movement then carries it further along x.
    TestClient& back = Connect();
    EXPECT_LT(Length(back.Player().fields.origin - origin), 0.001);
    SignOn(back);
    EXPECT_FALSE(sv_state.paused);
    EXPECT_GT(back.Player().fields.origin.x, origin.x);
    EXPECT_EQ(back.Slot().spawn_parameters[15], 2.5f);
}

// A save of two names that was killed while it was written may end in blanks where an older, longer one ended.
TEST_F(SaveGame, LoadsWithBlanksAfterItsText) {
    Find("crate").fields.message = PR_CopyString("marked");
    Run("save one");
    const std::string saved = ReadFile("one.sav");
    // The blanks must be taken as the end of the text and not as the start of another entity.
    AddFile("one.sav", saved + std::string(1'600'000, ' '));
    Find("crate").fields.message = PR_CopyString("changed");
    EXPECT_THAT(Run("load one; save two"), Not(HasSubstr("load game")));
    EXPECT_EQ(Find("crate").fields.message.view(), "marked");
    EXPECT_EQ(ReadFile("two.sav"), saved);
}

TEST_F(SaveGame, EntitiesThatTheFileLacksAreNotLeftInTheWorld) {
    ED_Release(*HitAlongX(300));
    Run("save one");
    std::string text = ReadFile("one.sav");
    // Cuts off the last entity, the crate at -200. The other crate was released before the save,
    // so the file has neither, although the map lists both.
    AddFile("one.sav", text.erase(text.rfind('{')));
    Run("load one");
    EXPECT_EQ(HitAlongX(300), nullptr);
    EXPECT_EQ(HitAlongX(-300), nullptr);
}

TEST_F(SaveGame, OnALargerServerTheGameTakesOnlyItsPlayerUntilTheLevelChanges) {
    client->Player().fields.health = 42;
    Run("save one");
    Stop();
    // The limit can differ from the one the game was saved with. The loaded level must keep the
    // saved one, or the entities after the first player would change their meaning.
    sv_persist.max_clients = 2;
    AddMap("next", Room());
    Run("load one");
    const auto in_use = [] {
        int count = 0;
        for ([[maybe_unused]] const edict& entity : ED_InUse())
            count++;
        return count;
    };
    const int entities = in_use();
    // The first to join takes over the saved player, with its health of 42, and adds no entity.
    // The second finds no room, although maxplayers is 2.
    EXPECT_EQ(Join().Player().fields.health, 42);
    EXPECT_EQ(Connect().socket, nullptr);
    EXPECT_EQ(in_use(), entities);
    EXPECT_NE(HitAlongX(300), nullptr);
    EXPECT_NE(HitAlongX(-300), nullptr);
    EXPECT_EQ(net_hooks.describe_server().player_room, 1); // as the server is listed
    EXPECT_EQ(Run("maxplayers"), "\"maxplayers\" is \"2\"\n");

    Run("changelevel next");
    EXPECT_EQ(net_hooks.describe_server().player_room, 2);
    // This is a second client, let in now that the new level has room for two. It starts afresh
    // with 100 and not with the saved 42.
    EXPECT_EQ(Join().Player().fields.health, 100);
}

// Entity 2 is a player's on a server of two, but in a game saved with one it is the level's, and goes on as such.
TEST_F(SaveGame, OnALargerServerTheEntitiesAfterItsPlayerAreTheLevels) {
    Program game = Game();
    game.Define("watcher", [] {
        self[field::health] = 1;
        self[field::think] = Function("Watch", [] {
            self[field::enemy] = builtin::PickVisibleClient();
            self[field::next_think] = global::time + 0.1f;
        });
        self[field::next_think] = 1.5f;
    });
    formats::Map map = Room();
    map.AddEntity("watcher", {0, 0, 100});
    Start(map, std::move(game));
    Join().Player().fields.health = 100;
    // The test depends on this number: entity 0 is the world, 1 the player, and 2 would belong to
    // the second player on a server of two.
    ASSERT_EQ(NUM_FOR_EDICT(Find("watcher")), 2);
    Run("save one");
    Stop();
    sv_persist.max_clients = 2;
    Run("load one");
    const TestClient& player = Join();
    // Several ticks are checked because the client that is picked may change from one to the next.
    for (int tick = 0; tick < 4; tick++) {
        Tick();
        EXPECT_TRUE(Find("watcher").fields.enemy == player.Player()) << "it thinks, and sees only the player " << tick;
    }
}

TEST_F(SaveGame, RefusalsChangeNothing) {
    AddFile("old.sav", "4\n");
    const std::pair<const char*, const char*> cases[] = {
        {"save", "save <savename> : save a game\n"},
        {"save ../one", "Relative pathnames are not allowed.\n"},
        {"load ../vq1/old", "Relative pathnames are not allowed.\n"},
        {"save no/folder", "ERROR: couldn't open.\n"},
        {"load missing", "...\nERROR: couldn't open.\n"},
        {"load old", "...\nSavegame is version 4, not 5\n"},
    };
    for (const auto& [command, answer] : cases)
        EXPECT_THAT(Run(command), EndsWith(answer));
    ASSERT_NE(client->socket, nullptr);

    // The refusals build on each other and so show the order of the checks. The player stays dead
    // while the limit is raised, yet the answer is about multiplayer; after the stop, the missing
    // level is reported ahead of both.
    client->Player().fields.health = 0;
    EXPECT_EQ(Run("save one"), "Can't savegame with a dead player\n");
    sv_persist.max_clients = 2;
    EXPECT_EQ(Run("save one"), "Can't save multiplayer games.\n");
    Stop();
    EXPECT_EQ(Run("save one"), "Not playing a local game.\n");
}

TEST_F(SaveGame, ADamagedFileEndsNoServerAndLeavesNoHalfLevel) {
    Run("save good");
    const std::string good = ReadFile("good.sav");
    // One empty entity for every possible number, on top of those the save already has, so the
    // table must overflow.
    std::string crowded = good;
    for (int i = 0; i < MAX_EDICTS; i++)
        crowded += "{}";
    // Puts a pair into the player's block: the first "health" in the file is the player's, and the
    // next closing brace ends that block.
    const auto with_player = [&](const std::string& pair) {
        return std::string(good).insert(good.find('}', good.find("\"health\"")), pair);
    };
    const std::pair<std::string, const char*> cases[] = {
        {good.substr(0, 100), "cut short"},
        {good.substr(0, good.find('}') + 1), "no world"},
        {good.substr(0, good.size() - 3), "EOF without closing brace"},
        {good + "junk", "First token isn't a brace"},
        {good + "{ \"think\" \"Missing\" }", "parse error"},
        {crowded, "bad number 2048"},
        {good + R"({ "move_type" "99" })", "bad movetype"},
        {with_player(R"("move_type" "7")"), "bad movetype"},
        {with_player(R"("weapon_model" "progs/none.mdl")"), "not precached"},
        {good + R"({ "solid" "4" "move_type" "7" "model_index" "2" })", "bad brush entity"},
        {good + R"({ "solid" "4" "model_index" "1" })", "bad brush entity"},
        {good + R"({ "enemy" "100" })", "entity that it lacks"},
        {std::string(good).insert(good.find('}'), R"("other_entity" "100")"), "entity that it lacks"},
    };
    for (const auto& [text, fault] : cases) {
        AddFile("bad.sav", text);
        EXPECT_THAT(Run("load bad"), HasSubstr(fault));
        // Only the first text has no brace, as it ends within the header, and it is refused while
        // the old level still runs. The others fail after that level has been given up, so no
        // level may be left active.
        EXPECT_EQ(sv_state.active, text.find('{') == std::string::npos) << fault; // a bad header changes nothing
    }
    Run("load good");
    EXPECT_NE(HitAlongX(300), nullptr);

    // A server that is not dedicated throws the fault as a HostError instead of printing it and
    // carrying on.
    sys_dedicated_mode = false;
    AddFile("bad.sav", "5\n");
    EXPECT_EQ(ErrorText<HostError>([&] { Run("load bad"); }), "Savegame is cut short");
}

TEST_F(SaveGame, ALoadThatFailsReleasesTheScreen) {
    Run("save good");
    std::string text = ReadFile("good.sav");
    // The map's name, four letters between two line breaks, gives way to one of 5000 letters that
    // no map has. The header stays well formed, so the load fails only when it starts the level.
    AddFile("lost.sav", text.replace(text.find("\ntest\n"), 6, '\n' + std::string(5000, 'x') + '\n'));
    AddFile("old.sav", "4\n");
    // "load lost" has to come last, since it is the one that ends the running level.
    for (const char* command : {"load missing", "load old", "load lost"}) {
        scr_loading_held = true;
        Run(command);
        EXPECT_FALSE(scr_loading_held) << command;
    }
    EXPECT_FALSE(sv_state.active);
}

} // namespace

// The commands that run levels and act on players.
#include "core/args.h"
#include "core/host_state.h"
#include "platform/clock.h"
#include "resources/model.h"
#include "server/level.h"
#include "support/server_fixture.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using namespace formats::progs;
using namespace std::string_literals;
using testing::HasSubstr;
using testing::Not;

struct ServerCommands : testing::Test, ServerFixture {
    using ServerFixture::Run;
};

TEST_F(ServerCommands, MapSettlesTheRulesAndSearchesTheMapFolders) {
    SetProgram(Game());
    // The map lies only in the hl folder, while the command gives the bare name.
    AddMap("hl/far", Room());
    // The skill is rounded to the nearest whole number and kept within 0 to 3: 2.5 becomes 3, 1.4
    // becomes 1, and 7 becomes 3.
    for (const auto& [asked, level] : {std::pair{"2.5", 3}, {"-1", 0}, {"7", 3}, {"1.4", 1}}) {
        Run("hostname \"\"; skill "s + asked + "; map far");
        EXPECT_EQ(skill.value, level);
    }
    EXPECT_EQ(sv_state.model_path, "maps/hl/far.bsp");
    EXPECT_STREQ(hostname.text, "UNNAMED");

    EXPECT_THAT(Run("map nowhere"), HasSubstr("Couldn't spawn server nowhere.bsp\n"));
    // The failed map command left no level running and no players waiting, so there is nothing to
    // change from.
    EXPECT_EQ(Run("changelevel far"), "Only the server may changelevel\n");
}

TEST_F(ServerCommands, MapsThatCannotBeLoadedAreNamedAndUseNothingUp) {
    Start();
    // Not a readable map, but it lies in the folder that is searched first. The error must name
    // this file, and the good map of the same name in hl must not be taken in its place.
    AddFile("maps/old.bsp", std::string(200, '\1'));
    AddMap("hl/old", Room());
    EXPECT_THAT(Run("map old"), HasSubstr("Couldn't spawn server maps/old.bsp\n"));

    // If each failed attempt kept four or more entries of the model table, this many would fill it
    // and the last map could not load.
    for (int i = 0; i < MAX_MOD_KNOWN / 4; i++)
        Run("map missing" + std::to_string(i));
    Run("map test");
    EXPECT_TRUE(sv_state.active);
}

TEST_F(ServerCommands, KillNeedsAPlayerThatHasEntered) {
    Program game = Game();
    game.Set(global::kill_function, game.Define("Kill", [] { global::killed_monsters += 1; }));
    Start(Room(), std::move(game));
    Command(Join("Ann"), "kill");
    Run("kick Ann");
    // This client is connected but has not signed on, so its kill must not reach the game's
    // function. The count stays at the 1 that Ann's kill made.
    Command(Connect(), "kill");
    EXPECT_EQ(progs_globals.killed_monsters, 1);
}

// Parameter 15 carries the frags from level to level: New sets it to 1, Enter copies it to the
// player, and Keep stores it again at a change. The player thus enters with 1, gains 41 and must
// come out with 42.
TEST_F(ServerCommands, ALevelChangeCarriesClientsParametersAndFlags) {
    Program game = Game();
    game.Set(global::new_parms_function, game.Define("New", [] { global::SpawnParm(15) = 1; }));
    game.Set(global::change_parms_function, game.Define("Keep", [] { global::SpawnParm(15) = self[field::frags]; }));
    game.Set(global::connect_function, game.Define("Enter", [] { self[field::frags] = global::SpawnParm(15); }));
    AddMap("next", Room());
    Start(Room(), std::move(game));
    TestClient& client = Join();
    client.Player().fields.frags += 41;
    progs_globals.server_flags = 5;

    for (const char* command : {"changelevel next", "restart"}) {
        Run(command);
        Tick();
        const std::string sent = client.TakeReliable();
        // The client must be told to reconnect before it gets anything of the new level, or it
        // would take the new data for part of the old one.
        EXPECT_LT(sent.find("reconnect\n"), sent.find("maps/next.bsp"));
        SignOn(client);
        EXPECT_EQ(client.Player().fields.frags, 42);
        EXPECT_EQ(progs_globals.server_flags, 5);
        // The restart that follows must bring back 42 from the parameters with which the level was
        // entered. If it ran Keep on the present frags, the player would return with 0.
        client.Player().fields.frags = 0;
    }
}

TEST_F(ServerCommands, ALevelWhoseGameFailsDropsTheClients) {
    formats::Map faulty = Room();
    faulty.AddEntity("fault", {});
    AddMap("faulty", faulty);
    Program game = Game();
    game.Define("fault", [] { builtin::ServerError("no"); });
    Start(Room(), std::move(game));
    const TestClient& client = Join();
    // The fault strikes while the new level is being spawned, when the old one is already gone.
    // Unlike a map that cannot be found, it ends the game for the clients.
    ErrorText<HostError>([&] { Run("changelevel faulty"); });
    EXPECT_FALSE(sv_state.active);
    EXPECT_EQ(client.socket, nullptr);
    EXPECT_THAT(client.reliable.back(), testing::Contains(svc_disconnect));
    EXPECT_EQ(net_active_count, 0);
    // No players are waiting for a level after such a failure, so a further changelevel is
    // refused.
    EXPECT_EQ(Run("changelevel test"), "Only the server may changelevel\n");
}

// A listen server, whose own client is not connected here: the players are those of other machines.
struct ListenServer : testing::Test, ServerFixture {
    using ServerFixture::Run;

    ListenServer() : ServerFixture({"-listen", "4"}) {}

    // A player with 41 frags, which the game takes along to the next level, in which it gains one.
    TestClient& StartWithPlayer() {
        Program game = Game();
        game.Set(global::change_parms_function,
                 game.Define("Keep", [] { global::SpawnParm(15) = self[field::frags]; }));
        // The added one shows how often the player was carried over: 41 becomes 42 after one
        // change, and would be 43 after two.
        game.Set(global::connect_function,
                 game.Define("Enter", [] { self[field::frags] = global::SpawnParm(15) + 1; }));
        AddMap("next", Room());
        Start(Room(), std::move(game));
        TestClient& client = Join();
        client.Player().fields.frags = 41;
        progs_globals.server_flags = 5;
        return client;
    }

    static std::string LastMessage(const TestClient& client) {
        return client.reliable.empty() ? "" : std::string(AsText(client.reliable.back()));
    }
};

TEST_F(ListenServer, PlayersWaitThroughALevelThatFailsToLoad) {
    TestClient& client = StartWithPlayer();
    EXPECT_THAT(Run("changelevel nowhere"), HasSubstr("Couldn't spawn server nowhere.bsp\n"));
    EXPECT_FALSE(sv_state.active);
    // The message is the byte 9, the command and its closing zero. The s suffix keeps that zero in
    // the expected string.
    EXPECT_EQ(LastMessage(client), "\x09reconnect\n\0"s);
    EXPECT_THAT(Run("status"), HasSubstr("players: 1 active (4 max)\n"));
    EXPECT_THAT(Run("changelevel gone"), HasSubstr("Couldn't spawn server gone.bsp\n"));
    // Asking for the number of players that is already set changes nothing, and a restart without
    // a level does nothing. Neither may send the waiting players away.
    EXPECT_EQ(Run("maxplayers 4; restart"), "");
    EXPECT_NE(client.socket, nullptr);
    EXPECT_EQ(net_active_count, 1);

    Run("changelevel next");
    ASSERT_TRUE(sv_state.active);
    Tick();
    EXPECT_THAT(client.TakeReliable(), HasSubstr("maps/next.bsp"));
    SignOn(client);
    // Two changes failed before this one, but the frags were stored only once, when the old level
    // ended, and entered once: 41 + 1.
    EXPECT_EQ(client.Player().fields.frags, 42);
    EXPECT_EQ(progs_globals.server_flags, 5);
}

TEST_F(ListenServer, ANewcomerBetweenLevelsWaitsAndIsSignedOnWithTheOthers) {
    TestClient& ann = StartWithPlayer();
    Run("changelevel nowhere");
    TestClient& bob = Connect();
    EXPECT_NE(bob.socket, nullptr);
    // There is no level to sign on to yet, so the newcomer is let in without being sent anything.
    EXPECT_EQ(bob.TakeReliable(), "");
    EXPECT_THAT(Run("status"), HasSubstr("players: 2 active (4 max)\n"));

    Run("changelevel next");
    Tick();
    for (TestClient* client : {&ann, &bob}) {
        EXPECT_THAT(client->TakeReliable(), HasSubstr("maps/next.bsp"));
        SignOn(*client);
    }
    EXPECT_EQ(ann.Player().fields.frags, 42);
    EXPECT_EQ(bob.Player().fields.frags, 1); // from parameters of its own
}

TEST_F(ListenServer, AKickBetweenLevelsActsAtOnce) {
    TestClient& ann = StartWithPlayer();
    TestClient& bob = Join("Bob");
    Run("changelevel nowhere");
    // Takes away the reconnect message, so that what is read after the kick comes from the kick
    // alone.
    bob.TakeReliable();
    // The name is matched without regard to case, and the extra blank before the reason is
    // dropped. No tick follows, so the checks below see what the command itself did.
    EXPECT_THAT(Run("kick bob  too loud"), Not(HasSubstr("not connected")));
    EXPECT_EQ(bob.socket, nullptr);
    EXPECT_THAT(bob.TakeReliable(), HasSubstr(": too loud\n"));
    EXPECT_EQ(net_active_count, 1);

    Run("changelevel next");
    Tick();
    SignOn(ann);
    EXPECT_EQ(ann.Player().fields.frags, 42);
}

TEST_F(ListenServer, WaitingPlayersAreToldWhenTheGameEnds) {
    // Each of these ends the game for the waiting players. A "map" command starts a new game and
    // drops them, where "changelevel" would have taken them along.
    const std::pair<const char*, std::function<void()>> endings[] = {
        {"leaving or quitting", [] { Host_ShutdownServer(false); }},
        {"another number of players", [&] { Run("maxplayers 2"); }},
        {"a new game", [&] { Run("map next"); }},
    };
    for (const auto& [ending, end] : endings) {
        const TestClient& client = StartWithPlayer();
        Run("changelevel nowhere");
        end();
        EXPECT_EQ(client.socket, nullptr) << ending;
        EXPECT_EQ(LastMessage(client), "\x02") << ending;
        EXPECT_EQ(net_active_count, 0) << ending;
        // Were this still set, the server would go on as if players waited for the next level.
        EXPECT_FALSE(sv_persist.between_levels) << ending;
    }
}

// Between levels the players are heard: they talk to each other, are answered, and may leave.
TEST_F(ListenServer, WaitingPlayersTalkAreAnsweredAndMayLeave) {
    TestClient& ann = StartWithPlayer();
    TestClient& bob = Join("Bob");
    TestClient& cat = Join("Cat");
    Run("teamplay 1; changelevel nowhere");
    // Another colour puts Cat in another team, so that say_team can be seen to pass her by. The
    // name Rob is what the tell below looks for.
    Command(cat, "color 4");
    EXPECT_EQ(Command(bob, "name Rob"), "");
    for (TestClient* client : {&ann, &bob, &cat})
        client->TakeReliable();
    TakeOutput();

    ann.SendCommand("say one");
    ann.SendCommand("say_team two");
    ann.SendCommand("tell rob three");
    Tick();
    // Byte 8 starts a printed line, and the byte 1 after it marks chat to all or to the team; a
    // private message goes without that mark. Bob hears all three lines, Cat only the first, and
    // the console does not show the private one.
    EXPECT_EQ(bob.TakeReliable(), "\x08\1player: one\n\0\x08\1player: two\n\0\x08player: rob three\n\0"s);
    EXPECT_EQ(cat.TakeReliable(), "\x08\1player: one\n\0"s);
    EXPECT_EQ(TakeOutput(), "player: one\nplayer: two\n");

    // A level's commands are answered, and what the last level's sign-on or moves left is read past.
    EXPECT_EQ(Command(ann, "god"), "\x08No level is running, so \"god\" does nothing.\n\0"s);
    // A move and sign-on commands may still be under way from the last level. They must be read
    // past without an answer and without losing what follows them: of the four commands only
    // "kill" is answered.
    ann.SendMove({200, 0, 0});
    for (const char* command : {"prespawn", "spawn", "begin", "kill"})
        ann.SendCommand(command);
    Tick(2);
    EXPECT_EQ(ann.TakeReliable(), "\x08No level is running, so \"kill\" does nothing.\n\0"s);
    EXPECT_THAT(Command(ann, "status"), HasSubstr("players: 3 active (4 max)\n"));

    // One says goodbye, and one has been silent for too long.
    MessageBuffer<1> goodbye;
    SZ_PutByte(goodbye, clc_disconnect);
    cat.Send(goodbye.Contents());
    Tick();
    EXPECT_EQ(cat.socket, nullptr);
    Run("net_messagetimeout 12");
    // The clock jumps 13 s, past the time-out of 12. Bob sends something after the jump and stays,
    // while Ann, last heard before it, is dropped.
    Sys_StartClock(Sys_Seconds() + 13);
    bob.SendCommand("ping");
    Tick();
    EXPECT_EQ(ann.socket, nullptr);
    EXPECT_THAT(Run("status"), HasSubstr("players: 1 active (4 max)\n"));

    Run("changelevel next");
    Tick();
    SignOn(bob);
    // The name changed between levels must reach both the client's slot and the player entity of
    // the new level.
    EXPECT_EQ(bob.Slot().name.view(), "Rob");
    EXPECT_EQ(bob.Player().fields.net_name.view(), "Rob");
}

// Every second, and every tenth of a time-out that is shorter than ten seconds.
TEST_F(ListenServer, WaitingPlayersAreKeptAlive) {
    constexpr int TICKS = 200; // ten seconds
    struct Case {
        const char* timeout;
        int fewest, most; // keep-alives in ten seconds, at the first tick past each interval
    };
    TestClient& client = StartWithPlayer();
    Run("changelevel nowhere");
    // A tick is 0.05 s. With an interval of 1 s, a keep-alive comes every 1 to 1.05 s, so 9 or 10
    // times in ten seconds. A time-out of 3 gives an interval of 0.3 s, so one comes every 0.3 to
    // 0.35 s, and at least 28 fit.
    for (const auto& [timeout, fewest, most] : {Case{"300", 9, 10}, {"3", 28, 34}}) {
        Run("net_messagetimeout "s + timeout);
        int keep_alives = 0;
        for (int tick = 0; tick < TICKS; tick++) {
            // Emptied before each tick, so that one keep-alive is not counted again in the next.
            SZ_Reset(client.frame);
            Tick();
            keep_alives += AsText(client.frame.Contents()) == "\x01";
        }
        EXPECT_GE(keep_alives, fewest) << timeout;
        EXPECT_LE(keep_alives, most) << timeout;
    }
}

TEST_F(ServerCommands, NamesAndColoursReachEveryone) {
    Start();
    TestClient &first = Join("Ann"), &second = Join("Bob");
    Command(second, "color 15 20");
    // The second byte is the client's slot, counted from 0. Of each colour the low four bits
    // count, up to 13: 15 becomes 13 and 20 becomes 4, packed as 0xd4. The team is the lower
    // colour plus one, so 5.
    EXPECT_THAT(first.TakeReliable(), HasSubstr("\x11\x01\xd4"));
    EXPECT_EQ(second.Player().fields.team, 5);

    Command(second, "name x\";quit;\" and more than fits");
    // Double quotes become single ones, as they could otherwise end a quoted string in a command
    // and let the rest run. The name is cut to 15 characters.
    EXPECT_THAT(first.TakeReliable(), HasSubstr("\x0d\x01x';quit;' and m\0"s));
    EXPECT_EQ(second.Player().fields.net_name.view(), "x';quit;' and m");

    // Moves the start of the connection back by 3725 s, which is 1 hour, 2 minutes and 5 seconds.
    second.Slot().socket->connect_time -= 3725;
    second.Player().fields.frags = 7;
    EXPECT_THAT(Run("status"), HasSubstr("#2  x';quit;' and m     7   1:02:05\n"));
    Tick();
    // The tick sends changed frags to everyone: slot 1, then 7 as two bytes with the low one
    // first.
    EXPECT_THAT(first.TakeReliable(), HasSubstr("\x0e\x01\x07\0"s));
}

TEST_F(ServerCommands, ChatReachesWhomItIsFor) {
    Start();
    TestClient &ann = Join("Ann"), &bob = Join("Bob"), &cat = Join("Cat");
    Command(cat, "color 4");
    Run("teamplay 1");
    Tick();
    EXPECT_THAT(cat.TakeReliable(), HasSubstr("\"teamplay\" changed to \"1\"\n"));

    // Quotes around the whole text are taken off. Bob, who has Ann's colours, hears it; the exact
    // comparison of Cat's messages below shows that she does not.
    EXPECT_EQ(Command(ann, "say_team \"go left\""), "\x08\1Ann: go left\n\0"s);
    EXPECT_THAT(bob.TakeReliable(), HasSubstr("go left"));
    EXPECT_EQ(Command(ann, "tell CAT psst"), "");
    EXPECT_EQ(cat.TakeReliable(), "\x08"s + "Ann: CAT psst\n\0"s);
    // The text is cut so that the line fits 64 bytes: the mark, "Ann: ", 56 letters, the line
    // break and the closing zero make 1 + 5 + 56 + 1 + 1.
    EXPECT_EQ(Command(ann, "say " + std::string(100, 'x')), "\x08\1Ann: " + std::string(56, 'x') + "\n\0"s);
    EXPECT_EQ(Run("say hello"), "<UNNAMED> hello\n");
}

TEST_F(ServerCommands, KickObeysItsLimits) {
    Start();
    TestClient &ann = Join("Ann"), &bob = Join("Bob"), &cat = Join("Cat");
    Command(ann, "kick Bob");
    EXPECT_NE(bob.socket, nullptr); // not in deathmatch
    progs_globals.deathmatch = 0;
    // Numbers count the slots from 1, so 3 is Cat herself, and a player cannot kick herself.
    Command(cat, "kick # 3");
    EXPECT_NE(cat.socket, nullptr);

    Command(ann, "kick bob");
    EXPECT_THAT(bob.TakeReliable(), HasSubstr("Kicked by Ann\n"));
    // Number 9 has no player and is passed over. Cat is still number 3 after Bob has gone, since
    // the number is that of her slot and not her place among those left.
    Run("kick # 9; kick # 3   too loud");
    EXPECT_THAT(cat.TakeReliable(), HasSubstr("Kicked by Console: too loud\n"));
    EXPECT_EQ(net_active_count, 1);
}

TEST_F(ServerCommands, SignOnCommandsAreForClientsThatAreJoining) {
    Start();
    TestClient& client = Join();
    // These commands act on the client that sent them, and the console is not one.
    for (const std::string command : {"prespawn", "spawn", "begin"})
        EXPECT_THAT(Run(command), testing::EndsWith(command + " is not valid from the console\n"));
    EXPECT_EQ(Command(client, "prespawn"), "");
    EXPECT_EQ(Command(client, "spawn"), "");
    // The refusals are printed on the server's console, and the client itself gets no answer.
    EXPECT_EQ(TakeOutput(), "prespawn not valid -- allready spawned\nSpawn not valid -- allready spawned\n");
}

TEST_F(ServerCommands, ZcexecRunsAFunctionForADeveloper) {
    Program game = Game();
    game.Define("Score", [] { self[field::frags] += 1; });
    Start(Room(), std::move(game));
    const TestClient& client = Join();
    // The first call is ignored because developer is still off, the second adds the one frag with
    // the player as self, and the third names a function that the game lacks.
    EXPECT_EQ(Run("zcexec Score; developer 1; zcexec Score; zcexec Missing"), "bad function\n");
    EXPECT_EQ(client.Player().fields.frags, 1);
}

TEST_F(ServerCommands, PauseStopsTheLevel) {
    Start();
    TestClient& client = Join("Ann");
    // The pause goes out in two messages: the line that says who paused, then the byte 0x18 with 1
    // for paused.
    EXPECT_EQ(Command(client, "pause"), "\x08"s + "Ann paused the game\n\0\x18\x01"s);
    const double time = sv_state.time;
    Run("pausable 0");
    EXPECT_THAT(Command(client, "pause"), HasSubstr("Pause not allowed.\n"));
    // The refused command must neither end the pause nor let the level's time go on.
    EXPECT_EQ(sv_state.time, time);
}

TEST_F(ServerCommands, CheatsWorkOutsideDeathmatch) {
    Program game = Game();
    // The game has to define this field itself, or there would be nowhere to keep the lava nails.
    game.Add(Field<Float>{"ammo_lava_nails"});
    Start(Room(), std::move(game));
    TestClient& client = Join();
    EdictFields& player = client.Player().fields;
    EXPECT_EQ(Command(client, "god"), "");

    progs_globals.deathmatch = 0;
    EXPECT_THAT(Command(client, "god"), HasSubstr("godmode ON\n"));
    EXPECT_THAT(Command(client, "noclip"), HasSubstr("noclip ON\n"));
    EXPECT_THAT(Command(client, "fly"), HasSubstr("flymode ON\n"));
    EXPECT_THAT(Command(client, "fly"), HasSubstr("flymode OFF\n"));
    // Turning fly on replaced noclip, and turning it off leads to walking, not back to noclip.
    EXPECT_EQ(player.move_type, MoveType::Walk);

    // A digit from 2 up gives the weapon bit 1 << (digit - 2), so 7 gives 32, while 1 gives
    // nothing. Lava nails belong to an expansion that is not on yet, so "give l 9" leaves the 50
    // nails alone.
    for (const char* line : {"give 7", "give 1", "give n 50", "give l 9", "give h 200"})
        Command(client, line);
    EXPECT_EQ(player.items.Bits(), 32);
    EXPECT_EQ(player.ammo_nails, 50);
    EXPECT_EQ(player.health, 200);

    com_expansion_tavel = com_expansion_cindrath = true;
    // With this weapon in hand ammo_nails shows the lava nails. "give l 9" therefore sets it to 9,
    // and the 70 plain nails given afterwards do not change it.
    player.weapon = 128;
    for (const char* line : {"give 6a", "give l 9", "give n 70"})
        Command(client, line);
    EXPECT_EQ(player.items.Bits(), 0x10000 | 32);
    EXPECT_EQ(player.ammo_nails, 9);
    EXPECT_EQ(ED_GetExtra(client.Player(), ExtraField::AmmoLavaNails), 9);
}

} // namespace

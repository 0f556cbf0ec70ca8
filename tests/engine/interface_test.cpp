// The menus and the overlays of the real executable, worked with real keys.
#include "client/menu/episodes.h"
#include "client/menu/menu.h"
#include "core/args.h"
#include "core/files/file_system.h"
#include "formats/program/constants.h"
#include "support/game_session.h"
#include "support/remote_client.h"
#include "support/server_fixture.h"
#include "support/test_network.h"
#include "world/protocol.h"

#include <gmock/gmock.h>

#include <set>
#include <sstream>

namespace {

using namespace testing;

// Key names with blanks between them. The commands that they queue have run when this returns.
void Press(GameSession& game, const std::string& keys, int times = 1) {
    while (times-- > 0) {
        std::istringstream words(keys);
        for (std::string key; words >> key;)
            game.Press(key);
    }
    // All keys of all repeats are sent before this single wait, so nothing a key queues is sure to
    // have run before the next key arrives. Where a later key depends on that, split the keys over
    // two calls.
    game.Run("");
}

// Only the number is kept, so a change to a cvar that holds words can go unseen here.
struct Setting {
    double value;
    bool archived;
};

// A line of the list has four columns for marks, then the name and the quoted value. In one such
// as *   volume "0.7" the blank before the quote is at 10, so the name is the 6 characters from 4
// and the number starts at 12. Lines without a quoted value, or without room for a name, are
// passed over.
std::map<std::string, Setting> Settings(GameSession& game) {
    std::map<std::string, Setting> settings;
    std::istringstream lines(game.Run("cvarlist"));
    for (std::string line; std::getline(lines, line);)
        if (const size_t quote = line.find(" \""); quote != std::string::npos && quote > 4)
            settings[line.substr(4, quote - 4)] = {Com_DecimalReal(line.substr(quote + 2)), line[0] == '*'};
    return settings;
}

// Steps every row of the open screen to the left and then twice to the right, and counts the cvars that moved.
size_t ChangeEveryRow(GameSession& game, int rows) {
    // A set, so a cvar that moves in more than one pass counts once.
    std::set<std::string> changed;
    // A value at one end of its range can still move the other way. Three steps also leave a
    // two-way switch flipped, and a value with room on both sides one step to the right, so that a
    // later comparison does not merely find the defaults.
    for (const std::string direction : {"Left", "Right", "Right"}) {
        const std::map<std::string, Setting> before = Settings(game);
        // The cursor has to come round to its first row for the next pass, so rows must be the
        // full number of rows on the screen.
        Press(game, direction + " Down", rows);
        for (const auto& [name, setting] : Settings(game))
            if (setting.value != before.at(name).value)
                changed.insert(name);
    }
    return changed.size();
}

TEST(Interface, AGameIsStartedSavedAndLoadedFromTheMenus) {
    GameSession game;
    Press(game, "Escape Return Return");
    ASSERT_TRUE(game.WaitFor(IN_THE_GAME));
    // An odd amount of health marks this game, so that the dump of entity 1, the player, tells it
    // from a fresh one.
    game.Run("give h 73");
    ASSERT_TRUE(game.RunUntil("edict 1", "73.0"));
    // Up from the first row comes round to the last, which saves. Down then picks the second slot,
    // s1, as the slots count from s0.
    Press(game, "Escape Return Up Return Down Return");
    EXPECT_TRUE(FileExists(game.Path("s1.sav")));

    // The cursor is still on the row for saving, so Down comes round to the new game.
    Press(game, "Escape Return Down");
    game.Press("Return"); // the question swallows every key until it is answered, Run's too
    game.Press("y");
    ASSERT_TRUE(game.WaitFor(IN_THE_GAME));
    EXPECT_THAT(game.Run("edict 1"), Not(HasSubstr("73.0")));

    // The slot used for saving is still selected, so the last Return loads s1.
    Press(game, "Escape Return Down Return Return");
    ASSERT_TRUE(game.WaitFor(IN_THE_GAME));
    EXPECT_THAT(game.Run("edict 1"), HasSubstr("73.0"));

    // A call of its own, so that what this key queues has run before the brackets arrive.
    Press(game, "m");
    Press(game, "bracketright bracketright Return");
    EXPECT_THAT(game.Run("gl_fogenable"), HasSubstr("\"1\"")) << "the scripted menu's third item";
}

// Each game's rows are stepped through in order, as the new-game screen keeps its choice from one game to the next.
TEST(Interface, EveryLevelThatTheNewGameScreenOffersStarts) {
    // The list of episodes is also built in this process, from the same directory and expansion
    // flags as the game's, to know which rows to expect.
    com_base_directory = BuildPath("game");
    Menu_ScanExtraMaps();
    for (const std::string game_switch : {"", "-tavel", "-cindrath"}) {
        SCOPED_TRACE(game_switch);
        com_expansion_tavel = game_switch == "-tavel";
        com_expansion_cindrath = game_switch == "-cindrath";
        // The game that the screen starts listens on the port in use, which another test may hold at the default.
        GameSession game({.switches = {game_switch, "-game", "vq1", "-port", std::to_string(FreePort())}});
        std::string to_the_row = "Escape Down Return Down Return Return Return";
        for (const EpisodeRow& episode : Menu_Episodes()) {
            for (const LevelRow& level : episode.levels) {
                Press(game, to_the_row + " Return");
                ASSERT_TRUE(game.WaitFor(IN_THE_GAME)) << level.map_name;
                EXPECT_THAT(game.Run("status"), HasSubstr("map:     " + std::string(level.map_name) + "\n"));
                to_the_row = "Escape Return Return Return Return Up Right Down";
            }
            // This replaces the path to a next level, which a finished episode does not have. The
            // episode is one row above the level, hence the second Up and Down.
            to_the_row = "Escape Return Return Return Return Up Up Right Down Down";
        }
    }
}

TEST(Interface, EverySettingChangesAndIsThereAtTheNextStart) {
    GameSession game({.sound = true});
    // BackSpace clears the keys of the action, and Return then takes j as its new one.
    Press(game, "Escape Down Down Return Return Return Down Down BackSpace Return j Escape");
    Press(game, "Return Down Right Down Return Down Return Down Return Down Return Escape");
    EXPECT_THAT(game.Run("sensitivity; cl_backspeed; m_pitch; lookspring; lookstrafe"),
                ContainsRegex("3.5.*400.*-0.022.*\"1.0.*\"1.0"));
    // The rows of three screens. The count matches only if each row moves a cvar of its own, as
    // two rows on one cvar would count once.
    for (const int rows : {2, 29, 9}) {
        Press(game, "Down Return");
        EXPECT_EQ(ChangeEveryRow(game, rows), rows);
        Press(game, "Escape");
    }
    // Left from colour 0 comes round to 13 and Right gives 1, while two BackSpaces and shift+x
    // turn "player" into "playX".
    Press(game, "Escape Up Return Up Return Up Right Up Left Up BackSpace BackSpace shift+x Up Up Return");
    const std::map<std::string, Setting> chosen = Settings(game);
    Press(game, "Escape Up Up Return");
    game.Press("y");
    // The configuration is read only after a clean exit, so that it holds the final settings.
    ASSERT_EQ(game.WaitForExit(), 0);

    const std::string config = ReadFile(game.Path("config.cfg"));
    GameSession next({.files = {{"config.cfg", Bytes(config.begin(), config.end())}}, .sound = true});
    EXPECT_THAT(next.Run("bind j; name; color"), ContainsRegex("\"[+]jump\".*\"playX\".*\"13 1\""));
    for (const auto& [name, setting] : Settings(next)) {
        if (setting.archived) {
            EXPECT_EQ(setting.value, chosen.at(name).value) << name;
        }
    }
}

TEST(Interface, OneProcessHostsAGameAndAnotherFindsAndJoinsIt) {
    const std::unique_ptr<TestNetwork> network = TestNetwork::Create();
    if (!network)
        GTEST_SKIP() << "network namespaces cannot be made here";
    GameSession host({.launcher = network->On(0, {})}), guest({.launcher = network->On(1, {})});
    // Turns the default port 26000 into 26007 by replacing its last digit.
    const std::string another_port = " BackSpace 7 ";
    Press(host, "Escape Down Return Down Return Return Up" + another_port + "Down Return Up Right Down Return");
    ASSERT_TRUE(host.WaitFor(IN_THE_GAME));

    Press(guest, "Escape Down Return Return Return Down" + another_port + "Down Return");
    // The search takes no keys, so Enter does nothing until the list is there.
    for (int tries = 0; tries < 60 && guest.Log().find("CL_EstablishConnection") == std::string::npos; tries++) {
        guest.Press("Return");
        guest.WaitFor("CL_EstablishConnection", 0.5);
    }
    ASSERT_TRUE(guest.WaitFor(IN_THE_GAME));
    EXPECT_THAT(host.Run("port"), HasSubstr("26007"));
    EXPECT_THAT(host.Run("status"),
                AllOf(HasSubstr("map:     arena"), HasSubstr("2 active"), HasSubstr(TestNetwork::ADDRESSES[1])));
}

TEST(Interface, TheDemoLoopComesRoundAgainUntilItIsStopped) {
    GameSession game;
    game.EnterLevel("record first start");
    game.Run("stop; disconnect");
    // With a single demo in the list, its end has to lead back to itself.
    game.EnterLevel("startdemos first; demos");
    EXPECT_TRUE(game.WaitFor("Playing demo from first.dem"));
    game.Run("stopdemo");
    EXPECT_THAT(game.Run("wait; wait; wait"), Not(HasSubstr("Playing demo")));
}

// Counts from 1, because an impulse of 0 means that none is pending.
enum Impulse { SHOW = 1, MOVE, CHANGE, LOSE, HIDE };

// An empty room, with game logic that handles a picture on those impulses, and has a function for each ending.
SessionOptions OverlayGame(std::vector<std::string> switches = {}) {
    using namespace formats::progs;
    Program program = ServerFixture::Game();
    program.Define("worldspawn", [] { builtin::PrecacheModel("progs/player.mdl"); });
    const auto obey = program.Define("Obey", [] {
        // Runs while the program is being built: each call adds a comparison and its action to the
        // body of Obey.
        const auto on = [](Impulse impulse, auto action) {
            If(self[field::impulse] == static_cast<int>(impulse), action);
        };
        on(SHOW, [] { builtin::ShowPictureAll("sign", "gfx/bigbox.lmp", 10, 10, 0); });
        on(MOVE, [] { builtin::MovePictureAll("sign", 82, 10, 1); });
        on(CHANGE, [] { builtin::ChangePictureAll("sign", "gfx/zplaque.lmp"); });
        on(LOSE, [] { builtin::ChangePictureAll("sign", "gfx/nowhere.lmp"); });
        on(HIDE, [] { builtin::HidePictureAll("sign"); });
        // Without this the same impulse would be obeyed again in every frame.
        self[field::impulse] = 0;
    });
    program.Set(global::pre_think_function, obey);
    program.Define("Scores", [] { builtin::MsgByte(Destination::Reliable, svc_intermission); });
    program.Define("Finale", [] {
        builtin::MsgByte(Destination::Reliable, svc_finale);
        builtin::MsgString(Destination::Reliable, "The end");
    });
    // The weapon is left out and the bar made opaque, so that neither disturbs the comparison of
    // pixels.
    switches.insert(switches.end(), {"+mod_progs", "overlays.dat", "+r_drawviewmodel", "0", "+sbar_alpha", "1"});
    return {switches,
            {{"overlays.dat", program.Build()}, {"maps/room.bsp", formats::BuildMap(ServerFixture::Room()).bsp}}};
}

TEST(Interface, GameLogicPlacesMovesChangesAndHidesAPicture) {
    // The move places the picture 82 from the right edge, at 640 - 82 = 558. Each area has 72 * 72
    // = 5184 pixels, so more than 4000 differences mean that the picture fills most of it.
    constexpr PixelArea LEFT{10, 10, 72, 72}, RIGHT{558, 10, 72, 72};
    GameSession game(OverlayGame());
    game.StartMap("room");
    const Screenshot empty = game.Capture();
    const auto covered = [&](Impulse impulse) {
        const Screenshot shot = game.Capture("impulse " + std::to_string(impulse));
        return std::pair{shot.CountDifferences(empty, LEFT), shot.CountDifferences(empty, RIGHT)};
    };
    EXPECT_THAT(covered(SHOW), Pair(Gt(4000), 0));
    EXPECT_THAT(covered(MOVE), Pair(0, Gt(4000)));
    EXPECT_THAT(covered(CHANGE), Pair(0, AllOf(Gt(1000), Lt(3000))));
    EXPECT_THAT(covered(LOSE), Pair(0, 0));
    EXPECT_THAT(covered(SHOW), Pair(Gt(4000), 0));
    EXPECT_THAT(covered(HIDE), Pair(0, 0));

    // The picture is put back first, so that the restart has something to clear.
    covered(SHOW);
    game.EnterLevel("restart");
    EXPECT_EQ(game.Capture().CountDifferences(empty, LEFT), 0);
}

TEST(Interface, EveryGameDrawsItsBarAndItsEndings) {
    constexpr PixelArea BAR{160, 432, 320, 48}, TALLIES{160, 140, 320, 150}, BANNER{176, 16, 288, 24};
    for (const char* game_switch : {"", "-tavel", "-cindrath"}) {
        GameSession game(OverlayGame({game_switch, "-game", "vq1"})); // where the session reads and writes
        game.StartMap("room");
        // Pausing keeps the view the same from one picture to the next, and the larger view size
        // leaves out the bar.
        const Screenshot bare = game.Capture("showpause 0; pause; viewsize 120");
        EXPECT_GT(game.Capture("viewsize 100").CountDifferences(bare, BAR), 10000) << game_switch;
        const Screenshot scores = game.Capture("zcexec Scores");
        const Screenshot finale = game.Capture("zcexec Finale");
        // The open console takes the ending off the screen, and at speed 0 it does not slide into
        // view itself, which leaves the plain view to compare with.
        const Screenshot hidden = game.Capture("toggleconsole; scr_conspeed 0");
        EXPECT_EQ(game.Capture().CountDifferences(hidden, TALLIES), 0) << "the view behind stands still";
        EXPECT_GT(scores.CountDifferences(hidden, TALLIES), 2000) << game_switch;
        EXPECT_GT(finale.CountDifferences(hidden, BANNER), 500) << game_switch;
    }
}

} // namespace

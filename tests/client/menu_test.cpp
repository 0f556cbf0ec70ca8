// The built-in menus: where keys lead, what they queue, and what they show.
#include "client/controls/keys.h"
#include "client/cvars.h"
#include "client/hud/console_panel.h"
#include "client/menu/connecting.h"
#include "client/menu/episodes.h"
#include "client/menu/menu.h"
#include "core/args.h"
#include "core/command.h"
#include "core/console.h"
#include "core/files/file_system.h"
#include "core/host_state.h"
#include "host/cvars.h"
#include "net/net.h"
#include "net/server_list.h"
#include "overlay_fixture.h"
#include "platform/key_numbers.h"
#include "renderer/cvars.h"
#include "renderer/models/player_skin.h"
#include "server/server.h"
#include "sound/mixer.h"
#include "sound/sound.h"
#include "support/files.h"
#include "world/client_state.h"
#include "world/view.h"

namespace {

using namespace testing;

// Drives the menus with key numbers and checks the state they reach, the commands they queue and
// the text and pictures they draw. Keys go straight to Menu_HandleKey, Press then runs the command
// buffer, and commands such as map and connect are replaced by ones that print their words.
// Drawing is part of the control flow: a menu notices a finished search, lets a notice expire and
// plays its entry sound while it is drawn, so tests call Text even where they ignore the result.
// The cursor and the settings stay as the last keys left them, which the longer key sequences rely
// on.
constexpr int UP = KEY_UPARROW, DOWN = KEY_DOWNARROW, LEFT = KEY_LEFTARROW, RIGHT = KEY_RIGHTARROW;
constexpr int ENTER = KEY_ENTER, ESCAPE = KEY_ESCAPE, BACKSPACE = KEY_BACKSPACE;

// The commands that the menus queue print their words, with '|' between them.
struct Menu : OverlayTest {
    explicit Menu(const std::vector<std::string>& args = {}) : OverlayTest(args) {
        Menu_Setup();
        Cvar_RegisterVariables({&cl_name, &cl_color, &hostname, &fraglimit, &timelimit, &brightness, &gl_fogstart,
                                &gl_fogend, &cl_forwardspeed, &cl_backspeed, &m_pitch});
        for (const char* name : {"name", "color", "connect", "disconnect", "listen", "maxplayers", "map", "load",
                                 "save", "impulse", "stopdemo", "playdemo", "quit"})
            Cmd_AddCommand(name, [] {
                for (int i = 0; i < Cmd_ArgCount(); i++)
                    Con_Write("%s%s", Cmd_Arg(i).c_str(), i + 1 < Cmd_ArgCount() ? "|" : "\n");
            });
        // An empty address would make the join menu report that there are no communications
        // available.
        net_tcpip_address = "10.0.0.1";
        sv_persist.max_clients = 1;
        sv_persist.slot_limit = 4;
    }

    // Returns what the keys queued.
    std::string Press(std::initializer_list<int> keys, int times = 1) {
        while (times-- > 0)
            for (const int key : keys)
                Menu_HandleKey(key);
        return Run("");
    }

    static void Type(std::string_view text) {
        for (const char key : text)
            Menu_HandleKey(key);
    }

    static std::string Text() {
        std::string joined;
        for (const std::string& run : Draw(Menu_DrawActive).texts)
            joined += run + "\n";
        return joined;
    }

    // Ends on the first row, the one that starts the game. The scan comes first because it fills
    // the list that the extra maps are picked from.
    void OpenHostGame() {
        Menu_ScanExtraMaps();
        Run("menu_multiplayer");
        Press({DOWN, ENTER, ENTER, ENTER});
    }
};

TEST_F(Menu, TogglesBackToTheMainMenuAndRestsTheDemoLoop) {
    cl_persist.demo_names[2] = "third";
    cl_persist.demo_index = 2;
    Run("togglemenu");
    // The menu stops the demo loop by setting the index to -1, yet keeps the old one: leaving the
    // menu with ESCAPE below plays "third" again.
    EXPECT_EQ(cl_persist.demo_index, -1);
    EXPECT_THAT(Draw(Menu_DrawActive).pictures, IsSupersetOf({"zplaque 176,4", "mainmenu 232,32"}));
    Press({DOWN, DOWN, ENTER});
    EXPECT_EQ(menu_state, MENU_OPTIONS);
    Run("togglemenu");
    EXPECT_EQ(menu_state, MENU_MAIN);
    EXPECT_EQ(Press({ESCAPE}), "playdemo|third\n");
    EXPECT_EQ(key_dest, KEYDEST_GAME);
    // From the game, the first command opens the main menu and the second closes it, unlike the
    // one above, which led from the options to the main menu.
    Run("togglemenu; togglemenu");
    EXPECT_THAT(Draw(Menu_DrawActive).pictures, IsEmpty());
}

TEST_F(Menu, LeavingTheConsoleWithoutAGameLeadsToTheMainMenu) {
    Con_RegisterKeyCommands();
    for (const char* command : {"toggleconsole", "togglemenu"}) {
        menu_state = MENU_NONE;
        key_dest = KEYDEST_CONSOLE;
        Run(command);
        EXPECT_EQ(key_dest, KEYDEST_MENU) << command;
        EXPECT_EQ(menu_state, MENU_MAIN) << command;
    }
}

TEST_F(Menu, HelpPagesAndClassesWrap) {
    Run("help");
    // The pages run from 0 to 5, so LEFT from page 0 wraps to 5. RIGHT then wraps to 0 and UP goes
    // on to 1.
    Press({LEFT});
    EXPECT_THAT(Draw(Menu_DrawActive).pictures, Contains("help5 160,0"));
    Press({RIGHT, UP});
    EXPECT_THAT(Draw(Menu_DrawActive).pictures, Contains("help1 160,0"));

    Run("menu_misc2");
    Press({UP}, 4);
    // The key goes in without running the buffer, so that the output shows the impulse ahead of
    // the command that Run adds.
    Menu_HandleKey(ENTER);
    EXPECT_EQ(Run("stopdemo"), "impulse|37\nstopdemo\n");
    EXPECT_EQ(key_dest, KEYDEST_GAME);
}

TEST_F(Menu, QuitAsksOverWhateverWasShowing) {
    Run("menu_quit");
    Press({'x', 'n'});
    EXPECT_EQ(key_dest, KEYDEST_GAME);
    // The second menu_quit must not take the question itself for the menu to return to, or ESCAPE
    // could never leave it.
    Run("menu_sound; menu_quit; menu_quit");
    EXPECT_THAT(Text(), HasSubstr("Sound Volume"));
    Press({ESCAPE});
    EXPECT_EQ(menu_state, MENU_SOUND);
    Run("menu_quit");
    Menu_HandleKey('Y');
    // The output is there without a call to Run, so the answer quits at once and doesn't wait in
    // the buffer.
    EXPECT_EQ(TakeOutput(), "quit\n");
    EXPECT_EQ(key_dest, KEYDEST_CONSOLE);
}

TEST_F(Menu, SlotsShowTheirCommentsAndOnlyALoneGameIsSaved) {
    AddFile("s1.sav", "5\nstart_level_" + std::string(60, 'x') + "\n1.0\n");
    AddFile("s2.sav", "");
    Run("menu_load");
    // Underscores read as blanks and the comment is cut to 39 characters: the 12 of "start level "
    // and 27 of the 60 x's. The file s1 stands in the second row because the slots count from s0.
    EXPECT_THAT(Text(), HasSubstr("176,32 --- UNUSED SLOT ---\n176,40 start level " + std::string(27, 'x') + "\n"));
    // The cursor is on s0, which has no file, so ENTER does nothing.
    EXPECT_EQ(Press({ENTER}), "");
    EXPECT_EQ(Press({RIGHT, ENTER}), "load|s1\n");

    for (const auto& [active, slots, intermission] : {std::tuple{false, 1, Intermission::None},
                                                      {true, 2, Intermission::None},
                                                      {true, 1, Intermission::Scores},
                                                      {true, 1, Intermission::None}}) {
        // Tells that the case before was turned away: menu_save leaves the keys with the game when
        // there is no server, more than one slot or an intermission. The last case opens the menu,
        // and the keys after the loop need it.
        EXPECT_EQ(key_dest, KEYDEST_GAME);
        sv_state.active = active;
        sv_persist.max_clients = slots;
        cl.intermission = intermission;
        Run("menu_save");
    }
    // The cursor is still on s1 from the load menu, so UP leads to s0 and LEFT wraps to the last
    // slot, s19.
    EXPECT_EQ(Press({UP, LEFT, ENTER}), "save|s19\n");
}

TEST_F(Menu, SettingsStayWithinTheirRanges) {
    Run("menu_video");
    Press({DOWN, LEFT});
    // LEFT puts the slider's knob, glyph 0x83, at its left end, x 380. One step to the right moves
    // it by 7 pixels.
    EXPECT_THAT(Text(), HasSubstr("380,40 \x83"));
    Press({RIGHT});
    EXPECT_STREQ(brightness.text, "0.950000");
    EXPECT_THAT(Text(), HasSubstr("387,40 \x83"));
    Press({DOWN}, 11);
    Press({RIGHT}, 10);
    EXPECT_EQ(gl_fogstart.value, 300);
    Press({DOWN, LEFT, LEFT});
    EXPECT_EQ(gl_fogend.value, 800);

    Run("menu_controls");
    // ENTER on the third row sets both speeds to 400, and LEFT on the fourth turns the sign of
    // m_pitch. The third row is at y 48, which is 32 + 2 * 8.
    Press({DOWN, DOWN, ENTER, DOWN, LEFT});
    EXPECT_EQ(cl_forwardspeed.value, 400);
    EXPECT_EQ(cl_backspeed.value, 400);
    EXPECT_FLOAT_EQ(m_pitch.value, -0.022f);
    EXPECT_THAT(Text(), HasSubstr("380,48 on\n"));
}

TEST_F(Menu, OnlyTheOptionsAndTheirKeysHaveATitle) {
    Run("menu_options");
    EXPECT_THAT(Draw(Menu_DrawActive).pictures, AllOf(Contains("zplaque 176,4"), Contains(StartsWith("p_option "))));
    Run("menu_keys");
    EXPECT_THAT(Draw(Menu_DrawActive).pictures, Contains(StartsWith("ttl_cstm ")));
    for (const char* screen : {"menu_controls", "menu_sound", "menu_video", "menu_misc"}) {
        Run(screen);
        EXPECT_THAT(Draw(Menu_DrawActive).pictures, Each(StartsWith("fill "))) << screen;
    }
}

TEST_F(Menu, AnActionKeepsAtMostTwoKeys) {
    Key_Bind('z', "+attack2");
    Run("menu_keys");
    Press({ENTER, '"', ENTER, '`'});
    EXPECT_THAT(Text(), HasSubstr("300,48 ???"));
    EXPECT_EQ(Key_BindingOf('z'), "");
    // ESCAPE ends the wait for a key without binding anything, so ';' keeps its place and MOUSE1
    // becomes the second key.
    Press({ENTER, ';', ENTER, ESCAPE, ENTER, KEY_MOUSE1});
    EXPECT_THAT(Text(), HasSubstr("300,48 ; or MOUSE1"));
    // With two keys already bound, ENTER clears both before it waits for a new one. The DOWN that
    // follows is taken as that key and doesn't move the cursor.
    Press({ENTER, DOWN});
    EXPECT_THAT(Text(), HasSubstr("300,48 DOWNARROW\n"));
    Press({KEY_DEL});
    EXPECT_EQ(Key_BindingOf(DOWN), "");
}

TEST_F(Menu, SetupQueuesOnlyWhatChangedAndNoFurtherCommands) {
    Run("hostname \"a name of more than fifteen\"; menu_setup");
    // The field holds 15 characters of the host name, but a name that wasn't edited must not be
    // cut down to them.
    EXPECT_EQ(Press({ENTER}), "");
    EXPECT_STREQ(hostname.text, "a name of more than fifteen");

    Run("menu_setup");
    // DOWN wraps from the accepting row to the host name. The field reads "a name of more " with a
    // blank as its fifteenth character, which BACKSPACE removes and '!' replaces.
    Press({DOWN, BACKSPACE, '!', DOWN});
    Press({BACKSPACE}, 8);
    Type("a\";quit;\"bcdefghijk");
    // The typed quotes become apostrophes, so the ';' stays inside the name, and the text ends at
    // 15 characters. LEFT wraps the first colour from 0 to 13, while ENTER and RIGHT each raise
    // the second by one.
    EXPECT_EQ(Press({DOWN, LEFT, DOWN, ENTER, RIGHT, DOWN, ENTER}), "name|a';quit;'bcdefg\ncolor|13|2\n");
    EXPECT_STREQ(hostname.text, "a name of more!");
    EXPECT_EQ(menu_state, MENU_MULTIPLAYER);

    const ColorTranslation translation = R_PlayerTranslation(2 * 16 + 13);
    // The colours 16 to 31 become row 2, 32 to 47 in order. The colours 96 to 111 become row 13,
    // which starts at 13 * 16 = 208 and is taken backwards, so 96 gives 223. Colour 15 lies
    // outside both ranges and stays.
    EXPECT_THAT((std::array{translation[15], translation[16], translation[31], translation[96], translation[111]}),
                ElementsAre(15, 32, 47, 223, 208));
}

TEST_F(Menu, JoinsByAddressAndComesBackWithTheReason) {
    net_tcpip_address = "";
    Run("menu_multiplayer");
    Press({ENTER});
    EXPECT_THAT(Text(), HasSubstr("No Communications Available"));

    net_tcpip_address = "10.0.0.1";
    Press({ENTER, UP, DOWN, DOWN, ENTER});
    EXPECT_THAT(Text(), HasSubstr("Join Game - TCP/IP"));
    Type("h\";quit");
    Press({DOWN});
    Press({BACKSPACE}, 6);
    // The port takes digits alone, and 70000 would exceed the highest port, 65535. The 'x' and the
    // last zero are refused, which leaves 7000.
    Type("7x0000");
    EXPECT_EQ(Press({UP, ENTER}), "stopdemo\nconnect|h';quit\n");
    EXPECT_EQ(net_port_in_use, 7000);
    EXPECT_TRUE(net_return_on_error);

    net_return_reason = "No Response";
    Menu_ReturnAfterFailure();
    EXPECT_THAT(Text(), AllOf(HasSubstr("No Response"), HasSubstr("7000")));
}

TEST_F(Menu, ASearchEndsInASortedListOrANotice) {
    // Lets the search run out before replacing the list, as it could otherwise still add servers
    // of its own. The drawing at the end is where the menu sees that the search is over.
    const auto search = [](std::vector<ServerListEntry> found) {
        while (NET_SearchInProgress())
            NET_Service();
        server_list = std::move(found);
        return Text();
    };
    Run("menu_multiplayer");
    // The ESCAPE comes while the search is running and doesn't call it off.
    Press({ENTER, ENTER, UP, ENTER, ESCAPE});
    EXPECT_THAT(search({}), HasSubstr("No Zelvo servers found"));
    host_real_seconds += 3;
    Text();
    EXPECT_EQ(menu_state, MENU_LAN_LINK);

    Press({ENTER});
    search({{.name = "zulu", .map = "start", .address_text = "10.0.0.9:1"},
            {.name = "alpha", .map = "arena", .address_text = "10.0.0.8:1", .users = 1, .max_users = 4}});
    EXPECT_THAT(Text(), HasSubstr("176,32 alpha           arena            1/ 4\n176,40 zulu            start\n"));
    server_list.push_back({.name = "bravo", .address_text = "10.0.0.7:1"});
    EXPECT_THAT(Text(), HasSubstr("176,40 zulu            start\n176,48 bravo\n")) << "sorted once, when first drawn";
    // Two steps up from the first of three rows wrap to bravo and then reach zulu, in the order
    // that was drawn.
    EXPECT_EQ(Press({UP, UP, ENTER}), "connect|10.0.0.9:1\n");

    server_list = {{.name = "yankee"}, {.name = "xray"}}; // as a search on the way to the server leaves it
    Menu_ReturnAfterFailure();
    EXPECT_THAT(Text(), HasSubstr("176,32 xray\n176,40 yankee\n"));
    server_list.clear();
    Menu_ReturnAfterFailure();
    // The keys must cope with a list that has no row to stand on.
    EXPECT_EQ(Press({DOWN, ENTER}), "");
}

TEST_F(Menu, GameOptionsWrapOrStopAtTheirEnds) {
    OpenHostGame();
    Press({DOWN, RIGHT});
    EXPECT_THAT(Text(), HasSubstr("More than 4 players"));
    host_real_seconds += 5;
    EXPECT_THAT(Text(), Not(HasSubstr("More than 4 players")));
    // More steps than there are, so the count stops at 2, the "maxplayers|2" below.
    Press({LEFT}, 5);
    // The keys go down row by row. LEFT wraps team play from 0 to 2 and the frag limit from none
    // to 100, the skill stops at 3, and the time limit goes back from its far end to none and on
    // to 5 minutes.
    Press({DOWN, ENTER, DOWN, LEFT, DOWN, RIGHT, RIGHT, RIGHT, DOWN, LEFT, DOWN, LEFT, RIGHT, RIGHT});
    EXPECT_THAT(Text(), AllOf(HasSubstr("Cooperative"), HasSubstr(" Friendly Fire"), HasSubstr("Nightmare"),
                              HasSubstr("100 frags"), HasSubstr("5 minutes")));
    EXPECT_THAT((std::array{teamplay.value, skill.value}), ElementsAre(2, 3));

    EXPECT_EQ(Press({DOWN, LEFT, DOWN, LEFT, RIGHT, DOWN, ENTER}), "") << "there are no extra maps to start on";
    EXPECT_THAT(Text(), HasSubstr("Extra Maps"));
    sv_state.active = true;
    // The running server adds the "disconnect" in front. UP twice and RIGHT leave the empty extra
    // maps for the first episode, since the list wraps.
    EXPECT_EQ(Press({UP, UP, RIGHT, DOWN, LEFT, DOWN, ENTER}), "disconnect\nlisten|0\nmaxplayers|2\nmap|arena\n");

    com_expansion_tavel = true;
    Press({DOWN, DOWN, DOWN, RIGHT, RIGHT});
    EXPECT_THAT(Text(), HasSubstr("Capture the Flag"));
}

TEST_F(Menu, ExtraMapsAreLimitedAndTheirNamesStayOneWord) {
    // The name ends at its first dot and the extension matches in capitals too. The ';' must reach
    // the map command within one word, or "quit" would run.
    dir.Write("vq1/maps/a;quit.v2.BSP", "");
    for (int i = 0; i < 130; i++)
        dir.Write("mod/maps/m" + std::to_string(i) + ".bsp", "");
    com_game_switch = "mod";
    OpenHostGame();
    EXPECT_THAT(extra_map_names, SizeIs(127));
    EXPECT_THAT(Press({UP, UP, LEFT, DOWN, DOWN, ENTER}), EndsWith("\nmap|a;quit\n"));
}

struct MenuSounds : Menu {
    MenuSounds() : Menu({"-simsound"}) { S_Setup(48 << 20); }

    // The audible sound that has begun since the last call.
    static std::string Heard() {
        std::string names;
        for (const SoundChannel& channel : S_ChannelsInUse())
            if (channel.IsAudible())
                names += channel.sfx->name;
        S_SilenceAll();
        return names;
    }

    static std::string HeardInADrawing() {
        Text();
        return Heard();
    }
};

TEST_F(MenuSounds, AnswerMovesChoicesAndChanges) {
    const std::string move = "misc/menu1.wav", choose = "misc/menu2.wav", change = "misc/menu3.wav";
    struct Case {
        const char* screen;
        int key;
        std::string at_once, when_drawn;
    };
    const Case cases[] = {
        {"menu_main", DOWN, move, ""},         {"menu_main", RIGHT, "", ""},
        {"menu_main", ENTER, "", choose},      {"help", LEFT, "", choose},
        {"menu_options", ESCAPE, "", choose},  {"menu_controls", LEFT, change, ""},
        {"menu_sound", ENTER, change, choose}, {"menu_keys", KEY_DEL, choose, ""},
        {"menu_load", RIGHT, move, ""},        {"menu_load", ENTER, choose, ""},
        {"menu_setup", LEFT, "", ""},          {"menu_misc2", RIGHT, change, ""},
        {"menu_quit", 'n', "", choose},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        Run(c.screen);
        // Takes the sound of opening the screen out of the way, so what follows is the key's
        // doing.
        EXPECT_EQ(HeardInADrawing(), choose);
        Press({c.key});
        EXPECT_EQ(Heard(), c.at_once);
        EXPECT_EQ(HeardInADrawing(), c.when_drawn);
    }
}

TEST_F(MenuSounds, ASearchThatEndsBeneathTheQuitQuestionSoundsOnce) {
    Run("menu_multiplayer");
    Press({ENTER, ENTER, UP, ENTER});
    Run("menu_quit");
    while (NET_SearchInProgress())
        NET_Service();
    server_list = {{.name = "alpha"}};
    HeardInADrawing();
    // The end of the search may sound in the first drawing but not in the next, even though the
    // list itself isn't shown until the question is answered.
    EXPECT_EQ(HeardInADrawing(), "");
    EXPECT_EQ(menu_state, MENU_QUIT);
    Press({'n'});
    EXPECT_EQ(menu_state, MENU_SERVERLIST);
}

TEST(Episodes, EveryLevelOfEveryGameIsAMapOfTheSampleGame) {
    com_base_directory = BuildPath("game");
    Menu_ScanExtraMaps();
    // The expansions change the list, so all four combinations are tried. The extra maps close the
    // list only when neither is set.
    for (const auto& [tavel, cindrath] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
        SCOPED_TRACE(Message() << "tavel " << tavel << ", cindrath " << cindrath);
        com_expansion_tavel = tavel;
        com_expansion_cindrath = cindrath;
        const std::vector<EpisodeRow> episodes = Menu_Episodes();
        EXPECT_EQ(episodes.back().description == "Extra Maps", !tavel && !cindrath);
        for (const EpisodeRow& episode : episodes) {
            EXPECT_THAT(episode.levels, Not(IsEmpty())) << episode.description;
            for (const LevelRow& level : episode.levels)
                EXPECT_TRUE(FileExists(BuildPath("game/vq1/maps/" + std::string(level.map_name) + ".bsp")))
                    << level.map_name;
        }
    }
}

} // namespace

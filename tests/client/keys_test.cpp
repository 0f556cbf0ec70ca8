// Bindings, the routing of keys, the edit line and the chat line.
#include "client/client.h"
#include "client/controls/edit_line.h"
#include "client/controls/keys.h"
#include "client/screen.h"
#include "core/command.h"
#include "core/console.h"
#include "support/client_fixture.h"
#include "world/view.h"

#include <gmock/gmock.h>

using testing::HasSubstr;

namespace {

void PrintLine() {
    Con_Write("%s(%s)", Cmd_Arg(0).c_str(), Cmd_ArgString().c_str());
}

struct Keys : testing::Test, ClientFixture {
    using ClientFixture::Run;

    Keys() { Cmd_AddCommands({{"+act", PrintLine}, {"-act", PrintLine}, {"say", PrintLine}, {"say_team", PrintLine}}); }

    // Sends the release right after the press, so a key never counts as held when the next one
    // comes. Tests of held or repeating keys call Key_Handle themselves.
    static void Tap(std::initializer_list<int> keys) {
        for (int key : keys) {
            Key_Handle(key, true);
            Key_Handle(key, false);
        }
    }
    static void Type(std::string_view text) {
        for (char character : text)
            Tap({character});
    }
    static std::string_view Line() { return Key_CurrentEditLine().text; }
};

TEST_F(Keys, BindingsAreSavedAsTheyAreRead) {
    // The key ';' goes by the name SEMICOLON here, since a bare ';' would end the command. The
    // saved text quotes it instead, and lists the keys by number and not in the order they were
    // bound.
    Run("bind mouse1 +attack; bind SEMICOLON \"echo a; echo b\"; bind aux32 x; bind F12 y; bind q z; unbind q");
    const std::string saved = Key_SaveBindings();
    EXPECT_EQ(saved,
              "bind \";\" \"echo a; echo b\"\nbind \"F12\" \"y\"\nbind \"MOUSE1\" \"+attack\"\nbind \"AUX32\" \"x\"\n");
    Run("unbindall");
    EXPECT_EQ(Key_SaveBindings(), "");
    Run(saved);
    EXPECT_EQ(Key_SaveBindings(), saved);
    EXPECT_EQ(Run("bind F13 x; bind e; bind f12"), "\"F13\" isn't a valid key\n\"e\" is not bound\n\"f12\" = \"y\"\n");
}

TEST_F(Keys, EveryCharacterKeepsItsOwnBindingOverARestart) {
    const auto command = [](int key) { return Com_Format("echo %i; // $x", key); };
    // The command holds a ';' and a '//', which mean something outside quotes, so the saved text
    // has to protect them.
    for (int key = KEY_SPACE; key <= KEY_END; key++)
        Key_Bind(key, key == '\'' ? "" : command(key));
    Run("unbindall\n" + Key_SaveBindings());
    for (int key = KEY_SPACE; key <= KEY_END; key++)
        EXPECT_EQ(Key_BindingOf(key), key == '"' || key == '\'' ? "" : command(key));
}

TEST_F(Keys, ABindingRunsOnlyWhereTheKeyHasNoOtherUse) {
    const struct {
        KeyDestination destination;
        bool without_level;
        int key;
        bool runs;
    } cases[] = {
        {KEYDEST_GAME, false, 'w', true},        {KEYDEST_GAME, true, 'w', false},
        {KEYDEST_GAME, true, KEY_MOUSE1, true},  {KEYDEST_CONSOLE, false, KEY_MWHEELUP, false},
        {KEYDEST_CONSOLE, false, KEY_ALT, true}, {KEYDEST_MENU, false, KEY_F12, true},
        {KEYDEST_MENU, false, KEY_ALT, false},   {KEYDEST_CHAT, false, KEY_F1, false},
    };
    // A key that is bound but used otherwise must leave the queue empty, so Run returns nothing
    // for it.
    for (const auto& each : cases) {
        key_dest = each.destination;
        con_forced_up = each.without_level;
        Key_Bind(each.key, "say it");
        Tap({each.key});
        EXPECT_EQ(Run(""), each.runs ? "say(it)" : "") << each.destination << " " << each.key;
    }
}

// The frame that finds the connection lost is abandoned before it draws the picture that would show the console.
TEST_F(Keys, KeysTypedRightAfterTheGameEndsGoToTheConsole) {
    // If the 'e' of "echo" still went to the game, this binding would print say(bound).
    Run("bind e \"say bound\"");
    Join();
    key_dest = KEYDEST_GAME;
    con_forced_up = false; // as the level's last picture left it
    CL_CloseConnection();
    Type("echo");
    EXPECT_EQ(Line(), "]echo");
    EXPECT_EQ(Run(""), "");
}

TEST_F(Keys, TheConsoleScrollsWithinItsText) {
    key_dest = KEYDEST_CONSOLE;
    // A picture 480 high shows 480 / 8 = 60 rows of text, and the scroll may not go past the
    // oldest of them.
    const int top = con.total_lines - 480 / 8 - 1;
    const std::pair<int, int> steps[] = {{KEY_PGUP, 20},      {KEY_MWHEELDOWN, 18}, {KEY_HOME, top},
                                         {KEY_MWHEELUP, top}, {KEY_END, 0},         {KEY_PGDN, 0}};
    for (const auto& [key, lines_back] : steps) {
        Tap({key});
        EXPECT_EQ(con.backscroll, lines_back) << key;
    }
}

TEST_F(Keys, AHeldKeyActsOnceAndIsReleasedEvenInTheConsole) {
    Run("bind w +act; bind ` toggleconsole");
    Key_Handle('w', true);
    // A second press without a release is a repeat, and must not run +act again. The 119 is the
    // number of 'w', which pairs the release with its press.
    Key_Handle('w', true);
    Tap({'`'});
    EXPECT_EQ(Run(""), "+act(119)");
    EXPECT_EQ(key_dest, KEYDEST_CONSOLE);
    Key_ReleaseAll();
    EXPECT_EQ(Run(""), "-act(119)");
    Type("w");
    EXPECT_EQ(Line(), "]w");
}

TEST_F(Keys, EditsInOverwriteAndInsertMode) {
    key_dest = KEYDEST_CONSOLE;
    Type("abcd");
    // Two steps left put the cursor on 'c', which 'x' overwrites to give "abxd". After INS, 'y' is
    // inserted for "abxyd", and DEL takes the 'd'.
    Tap({KEY_LEFTARROW, KEY_LEFTARROW, 'x', KEY_INS, 'y', KEY_DEL});
    Key_Handle(KEY_SHIFT, true);
    Type("a2");
    EXPECT_EQ(Line(), "]abxyA@");
    // Backspace does repeat while held. Nine presses meet six characters, and the prompt stays.
    for (int repeat = 0; repeat < 9; repeat++)
        Key_Handle(KEY_BACKSPACE, true);
    EXPECT_EQ(Line(), "]");
    Type(std::string(300, 'z'));
    EXPECT_EQ(Line().size(), 255);
}

TEST_F(Keys, RecallsAndCompletes) {
    key_dest = KEYDEST_CONSOLE;
    Type("say 1\r\rsay 2\r");
    EXPECT_EQ(Run(""), "say(1)say(2)");
    // At the end of the line, the right arrow copies the next character of the line entered
    // before, here "say 2".
    Tap({KEY_RIGHTARROW, KEY_RIGHTARROW});
    EXPECT_EQ(Line(), "]sa");
    // The empty line entered between the two isn't kept, so two steps up reach "say 1".
    Tap({KEY_UPARROW, KEY_UPARROW});
    EXPECT_EQ(Line(), "]say 1");
    Tap({KEY_DOWNARROW});
    EXPECT_EQ(Line(), "]say 2");

    Key_ClearEditLine();
    Type("sensi\t");
    EXPECT_EQ(Line(), "]sensitivity ");
    Run("alias sayso x");
    Key_ClearEditLine();
    Type("say\t");
    EXPECT_THAT(TakeOutput(), AllOf(HasSubstr("2 possible commands:"), HasSubstr("1 possible alias:")));
    EXPECT_EQ(Line(), "]say");
    Key_ClearEditLine();
    Tap({KEY_TAB});
    EXPECT_EQ(TakeOutput(), "") << "an empty line completes to nothing";
    EXPECT_EQ(Line(), "]");
}

TEST_F(Keys, ChatCannotSmuggleCommands) {
    Run("messagemode2");
    // The typed quote turns into an apostrophe. Left as it was, it would close the quoted text,
    // and "say b" would run as a command of its own.
    Type("a\";say b\r");
    EXPECT_EQ(Run(""), "say_team(\"a';say b\")");
    EXPECT_EQ(key_dest, KEYDEST_GAME);
    Run("messagemode");
    Type(std::string(300, 'z'));
    EXPECT_EQ(chat_line.text.size(), 240);
    Tap({KEY_ESCAPE});
    EXPECT_EQ(Run(""), "");
}

TEST_F(Keys, ACaptureSwallowsPresses) {
    Run("bind y \"say bound\"");
    KeyCapture capture;
    Tap({'y'});
    EXPECT_EQ(capture.TakePress(), 'y');
    EXPECT_EQ(Run(""), "");
}

} // namespace

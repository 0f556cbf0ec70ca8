// The command buffer, aliases and cvars, as a user types at them.
#include "core/command.h"
#include "core/command_buffer.h"
#include "core/error.h"
#include "core/hooks.h"
#include "core/host_state.h"
#include "core/text.h"
#include "support/core_fixture.h"

#include <gmock/gmock.h>

namespace {

TEST(Commands, LinesAreSplitAndRun) {
    CoreFixture core;
    core.AddFile("unended.cfg", "echo in");
    const std::pair<std::string, std::string> cases[] = {
        {"echo a;ECHO b", "a \nb \n"},
        {"echo \"a;b\" // c", "a;b \n"},
        {"echo \"a\nb\"", "a b \n"},
        {"nothing at all", "Unknown command \"nothing\"\n"},
        {"exec unended.cfg;echo out", "FindFile: " + core.dir.Path("vq1/unended.cfg") + "\nin \nout \n"},
        {"exec ../x", "couldn't exec ../x\n"},
        {"echo " + std::string(2000, '0') + ";echo y", Com_Format("%01018i", 0) + " \ny \n"},
        {"cmdlist un", "   unaliasall\n   unalias\n2 commands beginning with \"un\"\n"},
        {"alias a echo 1;alias A echo 2;a;unalias A;A;alias", "2 \n1 \nCurrent alias commands:\na : echo 1\n\n"},
        {"alias echo x;echo y;unaliasall;a", "y \nUnknown command \"a\"\n"},
        {"alias " + std::string(32, 'n'), "Alias name is too long\n"},
        {"alias again again;again", "Cbuf_RunLines: runaway loop\n"},
        {"skill 2 3;skill;SKILL", "\"skill\" is \"2\"\nUnknown command \"SKILL\"\n"},
    };
    for (const auto& [text, output] : cases)
        EXPECT_EQ(core.Run(text), output) << text;
    EXPECT_THAT(core.Run("cmdlist"), testing::HasSubstr("   unaliasall\n   unalias\n")) << "all without a prefix";
}

TEST(Commands, WaitHoldsTheRestForTheNextFrame) {
    CoreFixture core;
    EXPECT_EQ(core.Run("echo a;wait;echo b"), "a \n");
    EXPECT_EQ(core.Run("echo c"), "b \nc \n");
}

TEST(Commands, TextThatDoesNotFitIsDroppedWhole) {
    CoreFixture core;
    Cbuf_AddText("echo kept\n");
    Cbuf_PrependText(std::string(32768 - 10, 'x'));
    EXPECT_EQ(core.TakeOutput(), "Cbuf_AddText: overflow\n");
    EXPECT_EQ(core.Run(""), "kept \n");
}

TEST(Commands, ALineHasEightyWordsAndItsRawText) {
    std::string line = "say  \"a b\"";
    for (int i = 0; i < 100; i++)
        line += " w";
    Cmd_SplitLine(line);
    EXPECT_EQ(Cmd_ArgCount(), 80);
    EXPECT_EQ(Cmd_Arg(80), "");
    EXPECT_EQ(Cmd_ArgString(), line.substr(5));
}

TEST(Commands, StuffcmdsRunsThePlusCommandsInOrder) {
    CoreFixture core({"-x", "no", "+echo", "dm-1", "a+b", "-y", "no", "+echo", "two"});
    EXPECT_EQ(core.Run("stuffcmds;echo after"), "dm-1 a+b \ntwo \nafter \n");
}

TEST(Commands, NamesAreRegisteredOnceAndOnlyAtStartUp) {
    CoreFixture core;
    static cvar second_skill{"skill", "9"}, echo{"echo", "9"};
    Cmd_AddCommands({{"echo", nullptr}, {"skill", nullptr}});
    Cvar_RegisterVariables({&second_skill, &echo});
    EXPECT_EQ(core.TakeOutput(),
              "Cmd_AddCommand: echo already defined\nCmd_AddCommand: skill already defined as a var\n"
              "Can't register variable skill, allready defined\n"
              "Cvar_RegisterVariable: echo is a command\n");
    host_initialized = true;
    EXPECT_THROW(Cmd_AddCommand("late", nullptr), FatalError);
}

TEST(Cvars, SetAnnouncesChangesAndKeepsTheGameModesApart) {
    CoreFixture core;
    static std::string announced;
    core_hooks.announce_cvar = [](const cvar& changed) { announced += changed.text; };
    core.Run("teamplay 1;teamplay 1;skill 3;teamplay 0x10;deathmatch 1;coop 1");
    EXPECT_EQ(announced, "10x10");
    EXPECT_EQ(teamplay.value, 16);
    EXPECT_STREQ(deathmatch.text, "0");
    teamplay.value = 3; // as the commands that change the number alone do
    core.Run("teamplay 0x10");
    EXPECT_EQ(teamplay.value, 16) << "the same text is read again";
    EXPECT_EQ(announced, "10x10");
    Cvar_SetNumber("skill", 80);
    EXPECT_STREQ(skill.text, "80.000000");
}

TEST(Cvars, ScriptsCreateThemAndAreHeldToInfoRules) {
    CoreFixture core;
    Cvar_SetOrCreate("mine", "1e3");
    EXPECT_EQ(Cvar_Lookup("mine")->value, 1000);
    Cvar_SetOrCreate("teamplay", "a;b");
    Cvar_Assign("rule", "a\\b", CVAR_SERVER);
    EXPECT_EQ(core.TakeOutput(), "invalid info cvar value\ninvalid info cvar value\n");
    EXPECT_STREQ(teamplay.text, "0");
    EXPECT_EQ(Cvar_Lookup("rule"), nullptr);
}

TEST(Cvars, SavedLinesCannotCarryCommands) {
    CoreFixture core;
    Cvar_Set("show_fps", "1\";echo a\necho b");
    Cvar_Assign("x;echo c", "1", CVAR_ARCHIVE | CVAR_USER);
    Cvar_Assign("Echo", "d", CVAR_ARCHIVE);
    EXPECT_EQ(Cvar_SaveArchived(), "\"x;echo c\" \"1\"\nset \"x;echo c\" \"1\"\nshow_fps \"1';echo a echo b\"\n");
}

} // namespace

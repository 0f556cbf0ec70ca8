// The console's ring of lines, its dump and its log.
#include "core/console.h"
#include "core/hooks.h"
#include "core/host_state.h"
#include "support/core_fixture.h"

#include <gmock/gmock.h>

namespace {

// Writes text to the console and checks what it keeps, by way of a dump file, the ring of lines or
// the log that -condebug turns on. Every test starts with lines ten characters wide. Dump also
// clears the console, so one case does not show up in the next.
struct Console : testing::Test {
    CoreFixture core{{"-condebug"}};

    void SetUp() override { Con_FitToWidth((10 + 2) * 8); }

    std::string Dump() {
        core.Run("condump;clear");
        return core.ReadFile("condump.txt");
    }
};

TEST_F(Console, WrapsAtWordsAndSplitsOnlyWhatCannotFit) {
    const std::pair<const char*, const char*> cases[] = {
        {"one two three\n", "one two\nthree\n"},
        {"a 0123456789abcde\n", "a 01234567\n89abcde\n"},
        {"gone\rkept\n", "kept\n"},
        {"\2bright\n", "bright\n"},
        {"", ""},
    };
    for (const auto& [text, dump] : cases) {
        Con_Write("%s", text);
        EXPECT_EQ(Dump(), dump) << text;
    }
}

TEST_F(Console, ChatIsHighlightedHeardAndShownForAWhile) {
    static int sounds = 0;
    core_hooks.play_talk_sound = [] { sounds++; };
    host_real_seconds = 5;
    Con_Write("\1hi\n");
    EXPECT_EQ(sounds, 1);
    // Highlighted letters have the top bit set: h is 0x68 and becomes 0xE8. Blanks fill the line
    // to its ten characters.
    EXPECT_EQ(con.Line(con.current_line), "\xE8\xE9        ");
    EXPECT_TRUE(Con_IsRecentLine(con.current_line));
    host_real_seconds = 8.1;
    EXPECT_FALSE(Con_IsRecentLine(con.current_line));
}

TEST_F(Console, RefittingKeepsTheNewestLines) {
    for (int i = 0; i < 10000; i++)
        Con_Write("line %i\n", i);
    Con_FitToWidth(640);
    // At this width the ring holds the last 840 lines, 9160 to 9999.
    EXPECT_THAT(Dump(), testing::AllOf(testing::StartsWith("line 9160\n"), testing::EndsWith("line 9999\n")));
}

TEST_F(Console, LongTextsReachTheLogWhole) {
    Con_Write("%s", std::string(20000, 'x').c_str());
    EXPECT_EQ(core.ReadFile("zconsole.log"), std::string(16383, 'x'));
}

TEST_F(Console, AMessageCutShortStillEndsItsLine) {
    Con_Write("Unknown command \"%s\"\n", std::string(20000, 'x').c_str());
    Con_Write("next\n");
    const std::string log = core.ReadFile("zconsole.log");
    // The 16,383 characters include the newline, which takes the last place of the cut message;
    // "next" and its newline are the other 5.
    EXPECT_EQ(log.size(), 16383u + 5);
    EXPECT_TRUE(log.ends_with("xxx\nnext\n")) << log.substr(16370);
}

TEST_F(Console, CompletionsStandInColumns) {
    Con_FitToWidth(640);
    const std::string_view names[] = {"a", "b", "c", "d"};
    Con_PrintMatches(names);
    const auto filled = [](char name, size_t width) { return name + std::string(width - 1, ' '); };
    // A line now has 78 characters. Three columns of 20 fit and a fourth would reach 80, so blanks
    // follow c up to character 77.
    EXPECT_EQ(core.TakeOutput(), filled('a', 20) + filled('b', 20) + filled('c', 37) + filled('d', 20) + "\n\n");
}

} // namespace

// Numbers, tokens, names and the command line.
#include "core/args.h"
#include "core/crc16.h"
#include "core/files/paths.h"
#include "core/numbers.h"
#include "core/text.h"
#include "core/tokenizer.h"

#include <cmath>

#include <gmock/gmock.h>

using testing::ElementsAre;

TEST(Numbers, EachReaderKnowsItsOwnForms) {
    // The parse functions know hexadecimal and quoted characters but stop at leading spaces before
    // an integer and at a plus sign; the decimal ones are the reverse. For 1.2.5 the float parser
    // gathers the digits 125 and counts places from the last point, giving 12.5. The long number
    // keeps its low 32 bits as an integer: 4294967296 + 1 gives 1.
    const struct {
        const char* text;
        int parse_int;
        float parse_float;
        int decimal_int;
        double decimal_real;
    } cases[] = {
        {"-0x1F", -31, -31, 0, 0},
        {"'A", 65, 65, 0, 0},
        {"12ab", 12, 12, 12, 12},
        {"1e3", 1, 1, 1, 1000},
        {".5", 0, 0.5f, 0, 0.5},
        {"  -1.25", 0, -1.25f, -1, -1.25},
        {"+7", 0, 0, 7, 7},
        {"nan", 0, 0, 0, 0},
        {"1.2.5", 1, 12.5f, 1, 1.2},
        {"", 0, 0, 0, 0},
        {"4294967297", 1, 4294967296.0f, 1, 4294967297.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Com_ParseInt(c.text), c.parse_int);
        EXPECT_EQ(Com_ParseFloat(c.text), c.parse_float);
        EXPECT_EQ(Com_DecimalInt(c.text), c.decimal_int);
        EXPECT_EQ(Com_DecimalReal(c.text), c.decimal_real);
    }
}

TEST(Numbers, TruncationIsDefinedForEveryValue) {
    EXPECT_EQ(Com_TruncateToInt(-2.7), -2);
    EXPECT_EQ(Com_TruncateToInt(2147483647.9), INT_MAX);
    // A plain cast of a value out of range, or of NaN, is undefined in C++; here both have to give
    // INT_MIN.
    EXPECT_EQ(Com_TruncateToInt(1e30), INT_MIN);
    EXPECT_EQ(Com_TruncateToInt(std::nan("")), INT_MIN);
}

static std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    // Each call moves text past the token it returns. An empty quoted string is still a token, so
    // the loop ends only when there is none at all.
    while (const auto token = COM_NextToken(text))
        tokens.push_back(*token);
    return tokens;
}

TEST(Tokenizer, SplitsWordsQuotesAndPunctuation) {
    EXPECT_THAT(Tokens("{ \"a key\" \"}\n\" // note\n}"), ElementsAre("{", "a key", "}\n", "}"));
    // Slashes and quotes have their special meaning only where a token starts; inside a word they
    // are plain characters.
    EXPECT_THAT(Tokens("a//b x\"y f(1):'"), ElementsAre("a//b", "x\"y", "f", "(", "1", ")", ":", "'"));
    EXPECT_THAT(Tokens("a\xE9z \"\" \"open"), ElementsAre("a", "z", "", "open"));
    // A zero byte ends the text even when the view goes on behind it.
    EXPECT_THAT(Tokens(std::string_view("\"a\0b", 4)), ElementsAre("a"));
    std::string overlong(5000, 'x');
    // Leaves a word of 4998 characters. It is cut to 1023 and its rest skipped, not handed out as
    // further tokens.
    overlong.replace(4998, 2, " y");
    EXPECT_THAT(Tokens(overlong), ElementsAre(testing::SizeIs(1023), "y"));
}

TEST(Text, IsCutToItsField) {
    EXPECT_EQ(Com_Format("%5000i", 1).size(), 1023u);
    EXPECT_STREQ(FixedString<3>("abcdef").c_str(), "abc");
}

TEST(Paths, NamesCannotLeaveTheGameDirectory) {
    // a/.. would stay inside the directory and is refused all the same: no part may be two dots,
    // with either kind of slash. Dots within a longer part, as in a..b, are allowed.
    for (const char* name : {"", "..", "../x", "a/../../x", "a\\..\\x", "a/..", "/etc/passwd", "\\x", "c:x", "C:\\x"})
        EXPECT_EQ(COM_NormalName(name), std::nullopt) << name;
    EXPECT_EQ(COM_NormalName("maps\\a..b.bsp"), "maps/a..b.bsp");
}

TEST(Paths, NamesAreTakenApart) {
    EXPECT_EQ(COM_BaseNameOf("progs/player.mdl"), "player");
    // The only dot is in the directory part, so no extension ends the name and the fallback comes
    // back.
    EXPECT_EQ(COM_BaseNameOf("a.b/c"), "?model?");
    // Cuts at the first dot, not the last.
    EXPECT_EQ(COM_CutExtension("a.b.c"), "a");
    EXPECT_EQ(COM_EnsureExtension("a.b/s1", ".sav"), "a.b/s1.sav");
    EXPECT_EQ(COM_EnsureExtension("s1.txt", ".sav"), "s1.txt");
}

TEST(Args, KeepFortyNineWordsAndExpandSafe) {
    std::vector<std::string> words(60, "x");
    words[0] = "-safe";
    words[1] = "-tavel";
    // Index 49 is the fiftieth word, the first to be dropped. The 49 kept words and the 8 that
    // -safe brings make the 57 below.
    words[49] = "-late";
    COM_SetupArgs(words);
    EXPECT_EQ(com_arg_values.size(), 57u);
    EXPECT_FALSE(COM_HasArg("-late"));
    EXPECT_TRUE(COM_HasArg("-nosound"));
    EXPECT_FALSE(com_standard_game);
    EXPECT_EQ(COM_ArgAfter("-tavel"), "x");
    EXPECT_EQ(COM_ArgAfter("-dibonly"), std::nullopt);
}

TEST(Crc16, GivesThePublishedCheckValue) {
    // 0x29B1 belongs to the polynomial 0x1021 with a starting value of 0xFFFF; starting from 0
    // would give 0x31C3.
    EXPECT_EQ(Crc16_OfBuffer(AsBytes("123456789")), 0x29B1);
}

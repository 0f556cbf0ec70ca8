// The commands that compute with cvars, and fire triggers.
#include "client/cvar_script.h"
#include "core/cvar.h"
#include "server/progs/edict.h"
#include "support/server_fixture.h"

#include <gmock/gmock.h>

namespace {

using namespace formats::progs;

struct CvarScript : testing::Test, ServerFixture {
    using ServerFixture::Run;
    // The fixture base is constructed before this body runs, so the commands join a server that is
    // already set up.
    CvarScript() { Cvar_RegisterScriptCommands(); }
};

TEST_F(CvarScript, ArithmeticIsStoredInTheCvarAndInTemp2) {
    // inc, dec and mov drop the fraction first: 2.7 becomes 2, then 3 or 1, and -2.7 becomes -2.
    // dec stops at 0. The results of add, mul and bound carry six decimals, and a word that is no
    // number adds 0. Without limits bound holds 9000 to 8192; one limit is the lower, two are
    // lower and upper.
    const std::tuple<std::string, const char*, const char*> cases[] = {
        {"2.7", "inc x", "3"},
        {"2.7", "dec x", "1"},
        {"0", "dec x", "0"},
        {"5", "set y -2.7; MOV x y", "-2"},
        {"1", "add x 0.5", "1.500000"},
        {"1", "add x nonsense", "1.000000"},
        {"3", "mul x x", "9.000000"},
        {"9000", "bound x", "8192.000000"},
        {"-4", "bound x 2", "2.000000"},
        {"7", "bound x 2 5", "5.000000"},
        {"1", "accum x 35", "9"},
        {"9", "reset x 0", "8"},
        {"8", "reset x 0", "8"},
    };
    for (const auto& [before, command, after] : cases) {
        // temp2 starts with a value that no case expects, so a command that forgot to write it
        // can't pass on the result of the case before.
        EXPECT_EQ(Run("set temp2 stale; set x " + before + "; " + command), "");
        EXPECT_STREQ(Cvar_GetText("x"), after) << command;
        EXPECT_STREQ(Cvar_GetText("temp2"), after) << command;
    }
}

TEST_F(CvarScript, TextsAreToggledChosenAndJoined) {
    // toggle with a value switches between it and 0: 2 becomes 3, and 3 becomes 0. toggletext
    // moves 'a' down and '!' up by 96 and leaves 'Z' alone. combobox counts its choices from 0,
    // shows an underscore as a blank, and gives an empty text for an index outside the list.
    // slider makes ten characters in which \x83 marks the place: 50 of 100 puts it at index 5, 10
    // with the default range at index 9, and a negative value or a range of 0 at index 0.
    const std::tuple<std::string, const char*, const char*> cases[] = {
        {"5", "toggle x", "0"},
        {"0", "toggle x", "1"},
        {"2", "toggle x 3", "3.000000"},
        {"3", "set top 3; toggle x top", "0.000000"},
        {"aZ!", "toggletext x", "\x01Z\x81"},
        {"old", "combobox x Off!On!Auto 2", "Auto"},
        {"old", "set list Low_detail!High; set i 0; combobox x list i", "Low detail"},
        {"old", "combobox x Off!On 2", ""},
        {"old", "combobox x Off!On -1", ""},
        {"ab", "concat x x; concat x cd", "ababcd"},
        {"10", "slider x", "\x80\x81\x81\x81\x81\x81\x81\x81\x81\x83"},
        {"old", "set v 50; slider x v 100", "\x80\x81\x81\x81\x81\x83\x81\x81\x81\x82"},
        {"-3", "slider x", "\x83\x81\x81\x81\x81\x81\x81\x81\x81\x82"},
        {"4", "slider x x 0", "\x83\x81\x81\x81\x81\x81\x81\x81\x81\x82"},
    };
    for (const auto& [before, command, after] : cases) {
        EXPECT_EQ(Run("set x " + before + "; " + command), "");
        EXPECT_STREQ(Cvar_GetText("x"), after) << command;
    }
    // x still holds the ten characters of the last slider. Seven doublings make 1280; the eighth
    // would make 2560 and is cut at 2047, where the text then stays.
    for (int doubling = 0; doubling < 20; doubling++)
        Run("concat x x");
    EXPECT_EQ(std::string_view(Cvar_GetText("x")).size(), 2047);
}

TEST_F(CvarScript, MisuseIsReportedAndChangesNothing) {
    // The second word after the name is a flag: 's' gives CVAR_SERVER and 'a' CVAR_ARCHIVE, both
    // beside the CVAR_SCRIPT of a cvar that a script made.
    Run("set x 1 s; set kept 2 a");
    EXPECT_EQ(Cvar_Lookup("x")->flags, CVAR_SERVER | CVAR_SCRIPT);
    EXPECT_EQ(Cvar_Lookup("kept")->flags, CVAR_ARCHIVE | CVAR_SCRIPT);
    // The order matters in the decho case: the first decho is silent, and the second prints
    // because developer was set in between.
    const std::pair<const char*, const char*> cases[] = {
        {"set x 5 u", "flags can only be 'a' or 's'\n"},
        {"set x", "usage: set <variable> <value> [u / s]\n"},
        {"inc x 2", "usage: inc <variable>\n"},
        {"dec gone", "'gone' not found\n"},
        {"mov gone lost", "'gone' or not found\n"},
        {"mov x lost", "'lost' or not found\n"},
        {"slider x lost", "'lost' or not found\n"},
        {"toggle gone", "Cvar_Set: variable gone not found\n"},
        {"# inc x", ""},
        {"decho hush; developer 1; decho a b", "a b \n"},
        {"eval a b", "exec -> a \nexec -> b \n\n"},
    };
    for (const auto& [command, output] : cases)
        EXPECT_EQ(Run(command), output);
    // The wrong flag in "set x 5 u" refuses the value as well, and the commented inc does not run.
    EXPECT_STREQ(Cvar_GetText("x"), "1");
    // The failed commands never made temp2, so a result is stored there only once a command has
    // succeeded.
    EXPECT_EQ(Cvar_Lookup("temp2"), nullptr);
}

// Scripts hold lines of any length, and the zone for texts holds one megabyte.
TEST_F(CvarScript, RefuseByNameATextTooLongToHoldAndChangeNothing) {
    // One megabyte of letters is too much by itself. 600,000 fit once but not twice, since
    // 1,200,000 is more than 1,048,576.
    const std::string megabyte(MEGABYTE, 'm'), most(600'000, 'a'), other(600'000, 'b');
    const std::string too_many = " characters are more than the memory for texts holds\n";
    // The cases build on each other. "first" takes 600,000 letters, which leaves no room for
    // "second". Giving "first" another 600,000 works, so the text being replaced must not count
    // against the new one. The last two cases then try to overwrite that value. A name that is too
    // long is itself cut to 64 letters in the message.
    const std::pair<std::string, std::string> cases[] = {
        {"set huge \"" + megabyte + "\" a", "\"huge\" was not made: 1048576" + too_many},
        {"set huge " + megabyte, "\"huge\" was not made: 1048576" + too_many},
        {"set " + megabyte + " 1", "\"" + std::string(64, 'm') + "...\" was not made: 1048576" + too_many},
        {"set first " + most + "\nset second \"" + most + "\" s", "\"second\" was not made: 600000" + too_many},
        {"set first " + other + " a", ""},
        {"set first " + megabyte + " s", "\"first\" is left as it was: 1048576" + too_many},
        {"set first " + megabyte, "\"first\" is left as it was: 1048576" + too_many},
    };
    const std::string found = "FindFile: " + dir.Path("vq1/long.cfg") + "\n";
    for (const auto& [lines, output] : cases) {
        AddFile("long.cfg", lines + "\necho the rest");
        // The echo after the refused line has to appear too: a refusal must not end the script.
        EXPECT_EQ(Run("exec long.cfg"), found + output + "the rest \n") << lines.substr(0, 40);
    }
    EXPECT_EQ(Cvar_Lookup("huge"), nullptr);
    EXPECT_EQ(Cvar_Lookup("second"), nullptr);
    const cvar& first = *Cvar_Lookup("first");
    // Compared as a condition, so that a failure does not print two texts of 600,000 letters.
    EXPECT_TRUE(first.text == other);
    EXPECT_EQ(first.flags, CVAR_USER | CVAR_ARCHIVE | CVAR_SCRIPT) << "a refused text brings no flag";
    EXPECT_NE(Cvar_SaveArchived().find("set first \"" + other + "\" a\n"), std::string::npos);
}

TEST_F(CvarScript, TheirSavedLinesMakeTheSameCvarsAgain) {
    // These cover a cvar without a flag, one made with 'a', and one that gains 'a' in a second set
    // along with a value that needs quotes. show_fps is not made by a script, so its line is saved
    // without "set".
    Run("set first_user 1; set first_kept 2 a; set first_both 3; set first_both \"3 4\" a; set show_fps 5 a");
    // Longer than a word or a line that anyone types, as a menu may make it.
    const std::string piece(1000, 'x');
    Run("set first_long \"\" a; concat first_long " + piece + "; concat first_long \" " + piece + "\"");
    // 1000 letters, a blank and 1000 more: the quoted blank must survive concat.
    ASSERT_EQ(std::string(Cvar_GetText("first_long")).size(), 2001u);
    std::string saved = Cvar_SaveArchived();
    EXPECT_THAT(saved, testing::HasSubstr("show_fps \"5\"\n")) << "a module's cvar is saved as ever";
    EXPECT_THAT(saved, testing::Not(testing::HasSubstr("set show_fps")));
    // As the next start reads them, when the script has not made its cvars yet.
    for (size_t at; (at = saved.find("first_")) != std::string::npos;)
        saved.replace(at, 6, "again_");
    // The lines run under new names, so they have to create the cvars from nothing, while the
    // originals stay to be compared with.
    EXPECT_EQ(Run(saved), "");
    for (const std::string name : {"user", "kept", "both", "long"}) {
        const cvar *first = Cvar_Lookup("first_" + name), *again = Cvar_Lookup("again_" + name);
        ASSERT_NE(again, nullptr) << name;
        EXPECT_EQ(again->flags, first->flags) << name;
        EXPECT_STREQ(again->text, first->text) << name;
    }
}

TEST_F(CvarScript, TriggersRunForThePlayerAndNeedALevel) {
    // Without a level both commands do nothing and print nothing, here and again after Stop.
    EXPECT_EQ(Run("trigger gate; triggerlist"), "");

    // A healer gets a touch function when it spawns, a marker has none. Heal adds to the health of
    // self, so the test can tell whom the trigger ran for.
    Program game = Game();
    game.Add(Field<String>("targetname"));
    const auto heal = game.Define("Heal", [] { self[field::health] += 5; });
    game.Define("healer", [&] { self[field::touch] = heal; });
    game.Define("marker", [] {});
    formats::Map map = Room();
    for (const auto& [classname, name] : {std::pair{"healer", "gate"}, {"marker", "gate"}, {"healer", "Gate"}})
        map.entities.emplace_back().Set("classname", classname).Set("targetname", name);
    Start(std::move(map), std::move(game));
    const edict& player = Join().Player();
    // Drops what starting and joining printed, so that the next Run returns its own output alone.
    TakeOutput();

    EXPECT_EQ(Run("triggerlist"), "5:gate\n6:gate\n7:Gate\n");
    // Names are matched by case, so number 7 is left out. The marker is listed but has nothing to
    // call, hence no "Touch!".
    EXPECT_EQ(Run("trigger gate"), "5:gate Touch!\n6:gate\n");
    // One Heal adds 5 to 100. A healer that ran for itself would leave the player at 100, and a
    // match on "Gate" would make 110.
    EXPECT_EQ(player.fields.health, 105);
    Stop();
    TakeOutput();
    EXPECT_EQ(Run("trigger gate; triggerlist"), "");
}

} // namespace

// The command buffer, aliases and cvars, as a user types at them.
#include "core/command.h"
#include "core/command_buffer.h"
#include "core/error.h"
#include "core/files/file_system.h"
#include "core/hooks.h"
#include "core/host_state.h"
#include "core/numbers.h"
#include "core/text.h"
#include "formats/pack.h"
#include "platform/clock.h"
#include "support/core_fixture.h"
#include "support/heap.h"

#include <gmock/gmock.h>

namespace {

// The clock of these tests. Each reading takes a millisecond, as lines take time to run, and `slow` takes a tenth of a
// second, as loading a level does.
double clock_now = 0;
// Runs of `slow` since a test last set this to zero. At a tenth of a second each, ten of them make
// up a second of the test clock.
int slow_lines = 0;

// Reading the time and sleeping both work on clock_now, so a sleep passes at once and hours can go
// by without a real wait. The clock is not set back between tests, so only differences between
// readings mean anything. Each test that uses it makes its CoreFixture first.
void UseTestClock() {
    Sys_SetTimeSource({[] { return clock_now += 0.001; }, [](double seconds) { clock_now += seconds; }});
    Cmd_AddCommand("slow", [] {
        clock_now += 0.1;
        slow_lines++;
    });
}

TEST(Commands, LinesAreSplitAndRun) {
    CoreFixture core;
    UseTestClock();
    core.AddFile("unended.cfg", "echo in");
    core.AddFile("unquoted.cfg", "echo \"in");
    core.AddFile("long_alias.cfg", "alias long \"" + std::string(40'000, ' ') + "echo end\""); // longer than the buffer
    // The cases run in order on one core, and state carries over: the alias case leaves `a`
    // behind, and it is the unaliasall of the next case that makes `a` unknown. In the alias case
    // both `a` and `A` exist; `a` runs the later one and prints 2, and once `A` is removed, typing
    // `A` falls back on `a` and prints 1. A command goes before an alias of its name, so `echo y`
    // still prints y. Commands are found whatever their case, as ECHO shows, but cvars are not, as
    // SKILL shows.
    const std::pair<std::string, std::string> cases[] = {
        {"echo a;ECHO b", "a \nb \n"},
        {"echo \"a;b\" // c", "a;b \n"},
        {"echo \"a\nb\"", "a b \n"},
        {"nothing at all", "Unknown command \"nothing\"\n"},
        {"exec unended.cfg;echo out", "FindFile: " + core.dir.Path("vq1/unended.cfg") + "\nin \nout \n"},
        {"exec unquoted.cfg;echo out", "FindFile: " + core.dir.Path("vq1/unquoted.cfg") + "\nin \nout \n"},
        {"exec ../x", "couldn't exec ../x\n"},
        {"echo " + std::string(2000, '0') + ";echo y", std::string(2000, '0') + " \ny \n"},
        {"cmdlist un", "   unaliasall\n   unalias\n2 commands beginning with \"un\"\n"},
        {"alias a echo 1;alias A echo 2;a;unalias A;A;alias", "2 \n1 \nCurrent alias commands:\na : echo 1\n\n"},
        {"alias echo x;echo y;unaliasall;a", "y \nUnknown command \"a\"\n"},
        {"alias " + std::string(32, 'n'), "Alias name is too long\n"},
        {"alias again again;again", "Cbuf_RunLines: runaway loop\n"},
        {"exec long_alias.cfg;long", "FindFile: " + core.dir.Path("vq1/long_alias.cfg") + "\nend \n"},
        {"skill 2 3;skill;SKILL", "\"skill\" is \"2\"\nUnknown command \"SKILL\"\n"},
    };
    for (const auto& [text, output] : cases)
        EXPECT_EQ(core.Run(text), output) << text;
    EXPECT_THAT(core.Run("cmdlist"), testing::HasSubstr("   unaliasall\n   unalias\n")) << "all without a prefix";
}

// Each Run stands for a frame. What follows the wait stays at the front of the buffer, so b comes
// out before c, which was added later.
TEST(Commands, WaitHoldsTheRestForTheNextFrame) {
    CoreFixture core;
    EXPECT_EQ(core.Run("echo a;wait;echo b"), "a \n");
    EXPECT_EQ(core.Run("echo c"), "b \nc \n");
}

TEST(Commands, TextThatDoesNotFitIsDroppedWhole) {
    CoreFixture core;
    Cbuf_AddText("echo kept\n");
    // "echo kept" and its newline are 10 bytes, so these 32,758 would bring the buffer to exactly
    // 32,768, which is already refused. None of the new text may go in, and the line that was
    // there before must still run. Text put in front is refused with the same message as text
    // added at the end.
    Cbuf_PrependText(std::string(32768 - 10, 'x'));
    EXPECT_EQ(core.TakeOutput(), "Cbuf_AddText: overflow\n");
    EXPECT_EQ(core.Run(""), "kept \n");

    // Text that lines add at the end while they run has the same room, however many lines add it.
    Cmd_AddCommand("queue", [] { Cbuf_AddText("echo " + std::string(10'000, 'q') + "\n"); });
    const std::string echoed = std::string(10'000, 'q') + " \n";
    // Each queue adds 10,006 bytes: "echo ", the letters and a newline. Three make 30,018 and fit;
    // a fourth would make 40,024 and is dropped. The complaint comes first in the output because
    // the echoes wait at the end of the buffer until all four queue lines have run.
    EXPECT_EQ(core.Run("queue;queue;queue;queue"), "Cbuf_AddText: overflow\n" + echoed + echoed + echoed);
    EXPECT_EQ(core.Run("queue"), echoed) << "the room is there again once the text has run";
}

// What `note` was given, line by line.
std::vector<std::string> notes;

// Notes are kept apart from the console's output, so FindFile lines and complaints do not mix with
// them. They pile up from one Run to the next; a test that looks at a later run by itself clears
// them before it.
void TakeNotes() {
    Cmd_AddCommand("note", [] { notes.push_back(Cmd_ArgString()); });
}

// How far the script in a loose file of the game directory has run.
ScriptRun HasRun(const CoreFixture& core, std::string_view name) {
    // The question is asked by the file's origin and not by its name, so the answer is about the
    // loose file even where a pack hides it. The file must exist, as the opened stream is used at
    // once.
    return Cbuf_ScriptRun(FileStream::Open(core.dir.Path("vq1/" + std::string(name)))->Origin());
}

std::string Repeated(std::string_view text, int count) {
    std::string repeated;
    for (int i = 0; i < count; i++)
        repeated += text;
    return repeated;
}

// Lines of some thousand characters, which a script longer than the buffer runs whole as it runs any other.
std::string LongLines(char letter, int count, std::vector<std::string>& noted) {
    // Every note goes into `noted` as well as into the script, so the two cannot differ in order
    // or wording. A note has 994 characters (letter, two digits, a blank and 990 of filler), which
    // makes a script line of 1,000 bytes with "note " and the newline. The filler letter moves on
    // with each line, so a count up to 26 stays within a to z.
    std::string text;
    for (int i = 0; i < count; i++) {
        noted.push_back(Com_Format("%c%02i %s", letter, i, std::string(990, static_cast<char>('a' + i)).c_str()));
        text += "note " + noted.back() + "\n";
    }
    return text;
}

TEST(Scripts, ALongOneRunsLineByLineBeforeWhatFollows) {
    CoreFixture core;
    TakeNotes();
    std::vector<std::string> expected;
    std::string script = LongLines('a', 20, expected) + "alias both \"note alias 1;note alias 2\"\nboth\n";
    // The script itself makes this alias and then runs it, so both notes belong between the a
    // lines and the z line: what an alias stands for runs before the script's next line.
    expected.insert(expected.end(), {"alias 1", "alias 2"});
    script += "note " + std::string(20'000, 'z') + "\n"; // whole, as every line however long
    expected.push_back(std::string(20'000, 'z'));
    script += LongLines('b', 20, expected) + "exec short.cfg\n";
    expected.push_back("short");
    script += LongLines('c', 10, expected) + "note last, without a newline";
    // The script's last line must end where the script does. Run together with the rest of the
    // typed line, "last, without a newline" and "after" would become one note.
    expected.insert(expected.end(), {"last, without a newline", "after"});
    // The blocks come to some 70,000 bytes, more than twice the buffer. A script that fitted into
    // it would not test the reading of long ones, so the size is checked before anything runs.
    ASSERT_GT(script.size(), 32768u);
    core.AddFile("long.cfg", script);
    core.AddFile("short.cfg", "note short\n");
    EXPECT_EQ(HasRun(core, "long.cfg"), ScriptRun::NotRun);

    EXPECT_EQ(core.Run("exec long.cfg;note after"),
              "FindFile: " + core.dir.Path("vq1/long.cfg") + "\nFindFile: " + core.dir.Path("vq1/short.cfg") + "\n");
    EXPECT_EQ(notes, expected);
    EXPECT_EQ(HasRun(core, "long.cfg"), ScriptRun::Whole);
}

TEST(Scripts, ALongOneWaitsInItsPlaceAheadOfTextAddedMeanwhile) {
    CoreFixture core;
    TakeNotes();
    std::vector<std::string> first, then;
    core.AddFile("long.cfg", LongLines('a', 20, first) + "wait\n" + LongLines('b', 20, then));
    // The wait stands between the two blocks, so this frame ends with the b lines unread and `note
    // after` still behind them.
    core.Run("exec long.cfg;note after");
    EXPECT_EQ(notes, first);
    EXPECT_EQ(HasRun(core, "long.cfg"), ScriptRun::Unfinished);

    Cbuf_AddText("note typed\n");
    notes.clear();
    core.Run("");
    // The order after the wait: first the rest of the script, then `note after`, which stood
    // behind the exec on its line, and last the text that was added between the frames.
    then.insert(then.end(), {"after", "typed"});
    EXPECT_EQ(notes, then);
    EXPECT_EQ(HasRun(core, "long.cfg"), ScriptRun::Whole);
}

TEST(Scripts, AHugeOneRunsWhole) {
    CoreFixture core;
    TakeNotes();
    constexpr int LINES = 300'000; // more than a loop may run in one frame
    std::string script;
    std::vector<std::string> expected;
    for (int i = 0; i < LINES; i++) {
        expected.push_back(std::to_string(i));
        script += "note " + expected.back() + "\n";
    }
    core.AddFile("huge.cfg", script);
    core.Run("exec huge.cfg");
    EXPECT_EQ(notes, expected);
}

TEST(Scripts, ThatRunAHelperRunWholeHoweverLongOrOften) {
    CoreFixture core;
    UseTestClock();
    TakeNotes();
    // None comes back to a line of its own: the helper runs 10,000 times, runs in front of 20 MB of lines, or takes
    // hours of the clock.
    const std::string short_helper = Repeated("note helper\n", 8);
    const std::string long_line = "note " + std::string(60, 'n') + "\n";
    // The expected counts follow from the texts: 10,000 runs of a helper with 8 notes give 80,000,
    // and one such run before 300,000 lines gives 300,008. The long line has 66 bytes, so 300,000
    // of them are the 20 MB. In the last case 409 slow lines take 40.9 seconds a run, some 5.7
    // hours over 500 runs, though a real loop is stopped after one second.
    const struct {
        const char* what;
        std::string helper, script;
        size_t notes;
    } cases[] = {
        {"on each of 10,000 lines", short_helper, Repeated("exec helper.cfg\n", 10'000), 80'000},
        {"first, and then 300,000 long lines", short_helper, "exec helper.cfg\n" + Repeated(long_line, 300'000),
         300'008},
        {"through an alias on each of 10,000 lines", short_helper,
         "alias help \"exec helper.cfg\"\n" + Repeated("help\n", 10'000), 80'000},
        {"of 410 slow lines, on each of 500 lines", Repeated("slow\n", 409) + "note helper\n",
         Repeated("exec helper.cfg\n", 500), 500},
    };
    for (const auto& [what, helper, script, count] : cases) {
        core.AddFile("helper.cfg", helper);
        core.AddFile("runs_helper.cfg", script);
        notes.clear();
        const std::string output = core.Run("exec runs_helper.cfg");
        // Both complaints are looked for, because a script can be given up in two ways: as a loop
        // or for want of room.
        EXPECT_THAT(output, testing::Not(testing::AnyOf(testing::HasSubstr("runaway"), testing::HasSubstr("overflow"))))
            << what;
        EXPECT_EQ(notes.size(), count) << what;
        EXPECT_EQ(HasRun(core, "runs_helper.cfg"), ScriptRun::Whole) << what;
    }
}

TEST(Scripts, LoopsAreStoppedASecondAfterTheyBeganWhateverTheirLinesDo) {
    CoreFixture core;
    UseTestClock();
    // Each loop below meets `slow` once a turn, so slow_lines counts its turns. With the two
    // scripts that run each other, only the inner one has it.
    core.AddFile("rotation.cfg", "slow\nexec rotation.cfg\n");
    core.AddFile("turn.cfg", "slow\nturn\n");
    core.AddFile("outer.cfg", "exec inner.cfg\n");
    core.AddFile("inner.cfg", "slow;exec outer.cfg");
    const std::pair<const char*, std::string> cases[] = {
        {"a script that runs itself at its end", "exec rotation.cfg"},
        {"two scripts that run each other", "exec outer.cfg"},
        {"an alias that runs itself", "alias ml \"slow; ml\"; ml"},
        {"an alias that runs itself before its end", "alias deep \"slow; deep; echo unwound\"; deep"},
        {"an alias and a script that run each other", "alias turn \"exec turn.cfg\"; turn"},
    };
    for (const auto& [what, text] : cases) {
        slow_lines = 0;
        EXPECT_THAT(core.Run(text), testing::EndsWith("Cbuf_RunLines: runaway loop\n")) << what;
        // One turn before the loop is seen, a second of turns, and the one in which the second passed.
        EXPECT_THAT(slow_lines, testing::AllOf(testing::Ge(10), testing::Le(12))) << what;
        // The output must be this echo and nothing else. A turn of the stopped loop still in the
        // buffer would run in front of it, or start the loop again.
        EXPECT_EQ(core.Run("echo still here"), "still here \n") << what;
    }
}

TEST(Scripts, TextThatComesBackThroughTheBufferIsStoppedAsALoop) {
    // stuffcmds runs the plus commands of the command line, and here the only one is stuffcmds
    // itself, so it puts its own name back into the buffer each time.
    CoreFixture core({"+stuffcmds"});
    UseTestClock();
    // As the game's program may add a line at every level that a line loads.
    Cmd_AddCommand("later", [] { Cbuf_AddText("later\n"); });
    core.AddFile("later.cfg", "later\n");
    for (const char* text : {"stuffcmds", "exec later.cfg"}) {
        EXPECT_THAT(core.Run(text), testing::EndsWith("Cbuf_RunLines: runaway loop\n")) << text;
        EXPECT_EQ(core.Run("echo still here"), "still here \n") << text;
    }
}

// Each takes as long as loading a level, and adds a line as a level's program or settings file may.
TEST(Scripts, TextThatALineAddsAgainIsStoppedASecondAfterItCameBack) {
    CoreFixture core;
    UseTestClock();
    // Cmd_RunLine runs `slow` here and now, inside the command, while the added line waits in the
    // buffer until the command has returned. No call is therefore left open from one turn to the
    // next, and the loop can be known only by the text that comes back.
    Cmd_AddCommand("reload_later", [] {
        Cmd_RunLine("slow");
        Cbuf_AddText("reload_later\n");
    });
    Cmd_AddCommand("reload_now", [] {
        Cmd_RunLine("slow");
        Cbuf_PrependText("reload_now\n");
    });
    // This loop has two steps: the command adds a line that runs level.cfg, and level.cfg holds
    // the command again.
    Cmd_AddCommand("load_level", [] {
        Cmd_RunLine("slow");
        Cbuf_AddText("exec level.cfg\n");
    });
    // Started with 0, this runs thirty times, with 0 to 29: given 29, next is 30 and no line is
    // added. The thirty runs take three seconds of the clock, well past the second after which a
    // loop is stopped, but the number makes every added line a new one.
    Cmd_AddCommand("next_level", [] {
        const int next = Com_DecimalInt(Cmd_Arg(1)) + 1;
        Cmd_RunLine("slow");
        if (next < 30)
            Cbuf_AddText(Com_Format("next_level %i\n", next));
    });
    core.AddFile("level.cfg", "load_level\n");
    const std::pair<const char*, const char*> loops[] = {
        {"a line that adds itself at the end", "reload_later"},
        {"a line that puts itself in front", "reload_now"},
        {"a line that adds the script that it comes from", "load_level"},
    };
    for (const auto& [what, text] : loops) {
        slow_lines = 0;
        EXPECT_THAT(core.Run(text), testing::EndsWith("Cbuf_RunLines: runaway loop\n")) << what;
        EXPECT_THAT(slow_lines, testing::AllOf(testing::Ge(10), testing::Le(12))) << what;
        EXPECT_EQ(core.Run("echo still here"), "still here \n") << what;
    }

    // Thirty levels in a row, each adding a line of its own, end: none came back.
    slow_lines = 0;
    EXPECT_EQ(core.Run("next_level 0;echo done"), "done \n");
    EXPECT_EQ(slow_lines, 30);
}

// A chain of scripts, each running the next and then noting its number and a filler of `filler_size` bytes.
std::vector<std::string> WriteChain(CoreFixture& core, int length, size_t filler_size) {
    // Goes from the deepest script to the first, because a script makes its note only after the
    // one it calls has finished. The returned list is thus in the order of running: for a length
    // of 100, note 099 comes first and note 000 last. The deepest script calls nothing.
    std::vector<std::string> noted;
    for (int i = length - 1; i >= 0; i--) {
        noted.push_back(Com_Format("%03i ", i) + std::string(filler_size, 'f'));
        const std::string next = i + 1 < length ? Com_Format("exec chain%03i.cfg\n", i + 1) : "";
        core.AddFile(Com_Format("chain%03i.cfg", i), next + "note " + noted.back() + "\n");
    }
    return noted;
}

// With a filler of 300 a note line has 310 bytes ("note ", three digits, a blank, the filler and a
// newline), so the hundred lines come to 31,000 of the buffer's 32,768.
TEST(Scripts, CallOneAnotherAsDeepAsAPersonWrites) {
    CoreFixture core;
    TakeNotes();
    // Together the lines that wait fill most of the buffer that once held them all.
    const std::vector<std::string> expected = WriteChain(core, 100, 300);
    EXPECT_THAT(core.Run("exec chain000.cfg"), testing::Not(testing::HasSubstr("overflow")));
    EXPECT_EQ(notes, expected);
    EXPECT_EQ(HasRun(core, "chain000.cfg"), ScriptRun::Whole);
    EXPECT_EQ(HasRun(core, "chain099.cfg"), ScriptRun::Whole);
}

// How many times a file was found and read.
int files_read = 0;

TEST(Scripts, OnesThatCallThemselvesAreStoppedAndLeftUnfinished) {
    CoreFixture core;
    UseTestClock();
    TakeNotes();
    // Every file found prints a line: with many lines to a file, a loop finds few before it is stopped.
    core_hooks.show_loading_disc = [] { files_read++; };
    // "skill 1" and its newline are 8 bytes, so `lines` ends at 125 lines and exactly 1,000 bytes.
    // The filler grows in steps of that size until it is past 32,768, which gives 33,000 bytes:
    // just too long for the buffer, but made of short lines.
    std::string lines, filler;
    while (lines.size() < 1000)
        lines += "skill 1\n";
    while (filler.size() <= 32768)
        filler += lines;
    // A single comment line of some 66,000 characters, so here one line alone is longer than the
    // buffer.
    const std::string long_line = "// " + std::string(2 * filler.size(), 'x');
    // The scripts differ in length and in where they call themselves. A call at the end leaves
    // nothing to come back to, while a call at the start leaves the rest waiting at every level.
    // The long script that calls itself first is expected to run out of room, and the complaint
    // then names it; the others are stopped as loops.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"short_end.cfg", lines + "exec short_end.cfg\n", "Cbuf_RunLines: runaway loop\n"},
        {"long_end.cfg", filler + "exec long_end.cfg\n", "Cbuf_RunLines: runaway loop\n"},
        {"long_line.cfg", long_line + "\nexec long_line.cfg\n", "Cbuf_RunLines: runaway loop\n"},
        {"short_start.cfg", "exec short_start.cfg\nnote back\n", "Cbuf_RunLines: runaway loop\n"},
        {"long_start.cfg", "exec long_start.cfg\n" + filler + "note back\n",
         "Cbuf_AddText: overflow, long_start.cfg dropped\n"},
    };
    // Well under a second of reading, whatever the lengths of the lines.
    constexpr size_t MAX_BYTES_READ = 256 << 20;
    for (const auto& [name, script, message] : cases) {
        core.AddFile(name, script);
        files_read = 0;
        EXPECT_NE(core.Run("exec " + name).find(message), std::string::npos) << name;
        // The limit is on bytes and not on runs, so a long script has to be stopped after fewer
        // turns: one of 33,000 bytes may be read some 8,100 times, the one with the long comment
        // about half as often.
        EXPECT_LT(files_read * script.size(), MAX_BYTES_READ) << name << " was read " << files_read << " times";
        EXPECT_EQ(HasRun(core, name), ScriptRun::Unfinished) << name;
        core.Run("note again");
        EXPECT_EQ(notes.back(), "again") << name;
    }
}

TEST(Scripts, CountAsRunForTheFileThatRanWhateverNameFoundIt) {
    // The fixture is made without mounting, since the pack must be in the directory before Mount
    // builds the search path.
    CoreFixture core({}, false);
    for (const char* name : {"dotted.cfg", "cased.cfg", "parts/slashed.cfg", "hidden.cfg"})
        core.AddFile(name, "skill 1\n");
    // The length is given because the text has a NUL inside: 8 bytes of "skill 2" with its
    // newline, the NUL, and 8 more bytes make 17. Without it the text would end at the NUL and the
    // file would not be cut at all.
    core.AddFile("cut.cfg", std::string_view("skill 2\n\0skill 3\n", 17));
    core.AddFile("pak0.pak", formats::WritePack({{"hidden.cfg", {'s', 'k', 'i', 'l', 'l', ' ', '4', '\n'}}}));
    core.Mount();
    const std::tuple<const char*, const char*, ScriptRun> cases[] = {
        {"exec ./dotted.cfg", "dotted.cfg", ScriptRun::Whole},
        {"exec CASED.CFG", "cased.cfg", ScriptRun::Whole},
        {"exec parts\\slashed.cfg", "parts/slashed.cfg", ScriptRun::Whole},
        {"exec cut.cfg", "cut.cfg", ScriptRun::Unfinished},   // a NUL ends its text
        {"exec hidden.cfg", "hidden.cfg", ScriptRun::NotRun}, // the pack's file ran
    };
    for (const auto& [command, file, run] : cases) {
        core.Run(command);
        EXPECT_EQ(HasRun(core, file), run) << command;
    }
    // The search path leads to the pack's file, and its origin is the one marked as run. The loose
    // file of the same name stays NotRun, as the last case checks.
    EXPECT_EQ(Cbuf_ScriptRun(COM_FindFile("hidden.cfg")->Origin()), ScriptRun::Whole);
}

TEST(Scripts, OnesThatCallThemselvesAfterAWaitRunOnEveryFrameInTheSameMemory) {
    CoreFixture core;
    UseTestClock();
    TakeNotes();
    // More frames than a loop could run in one, however long its lines or slow the machine; the blank line at the end
    // is still to run when the script runs itself again.
    core.AddFile("frames.cfg", "// " + std::string(100'000, 'x') + "\nnote frame\nslow\nwait\nexec frames.cfg\n\n");
    core.Run("exec frames.cfg");
    // Measured after the first frame, so what the first run sets up once is not counted. Over
    // 2,000 frames the limit of 64 KB leaves less than 33 bytes a frame, and a single extra copy
    // of the script, with its 100,000 characters of comment, would already break it.
    const int64_t heap = HeapBytes();
    for (int frame = 0; frame < 2000; frame++) {
        notes.clear();
        ASSERT_THAT(core.Run(""), testing::Not(testing::HasSubstr("runaway"))) << "frame " << frame;
        ASSERT_EQ(notes.size(), 1u) << "frame " << frame;
        ASSERT_EQ(HasRun(core, "frames.cfg"), ScriptRun::Unfinished) << "it waits for the next frame";
    }
    // Not even what it takes to hold a text that runs nothing, for each frame.
    EXPECT_LT(HeapBytes() - heap, 64 << 10);
}

TEST(Scripts, ThatEndInsideAQuotationMarkThatTookInLinesAreUnfinishedAndSaySo) {
    CoreFixture core;
    const std::tuple<const char*, const char*, ScriptRun> cases[] = {
        {"// settings for my 24\" screen\nbind \"k\" \"echo kay\"\nskill \"1\"\n", "on line 1", ScriptRun::Unfinished},
        {"skill 1\necho \"a\nb\" c\necho \"open\n\nskill 2\n", "on line 4", ScriptRun::Unfinished},
        {"skill 1\necho \"a\nb\" \"open\n", "on line 2", ScriptRun::Unfinished}, // which mark is astray is not known
        {"skill 1\necho \"open at the end\n \n\n", nullptr, ScriptRun::Whole},
        {"echo \"a\nb\"\n", nullptr, ScriptRun::Whole},
    };
    int number = 0;
    for (const auto& [text, line, run] : cases) {
        const std::string name = Com_Format("quoted%i.cfg", number++);
        core.AddFile(name, text);
        const std::string output = core.Run("exec " + name);
        // A null line stands for a script that must give no complaint.
        if (line)
            EXPECT_THAT(output, testing::HasSubstr(name + ": the quotation mark opened " + line + " is never closed\n"))
                << text;
        else
            EXPECT_THAT(output, testing::Not(testing::HasSubstr("quotation mark"))) << text;
        EXPECT_EQ(HasRun(core, name), run) << text;
    }
}

TEST(Commands, ALineHasEightyWordsAndItsRawText) {
    std::string line = "say  \"a b\"";
    for (int i = 0; i < 100; i++)
        line += " w";
    Cmd_SplitLine(line);
    // The line has 102 words: `say`, the quoted one and a hundred w's. Words 0 to 79 are kept, and
    // asking for number 80 gives an empty text. The raw text is not cut with them: it starts after
    // "say" and both blanks, at character 5, and keeps the quotation marks and all the w's.
    EXPECT_EQ(Cmd_ArgCount(), 80);
    EXPECT_EQ(Cmd_Arg(80), "");
    EXPECT_EQ(Cmd_ArgString(), line.substr(5));
}

TEST(Commands, NoWordIsCut) {
    const std::string word(2000, 'w');
    Cmd_SplitLine("bind " + word + " \"" + word + " " + word + "\"");
    EXPECT_EQ(Cmd_ArgCount(), 3);
    EXPECT_EQ(Cmd_Arg(1), word);
    EXPECT_EQ(Cmd_Arg(2), word + " " + word);
}

TEST(Commands, StuffcmdsRunsThePlusCommandsInOrder) {
    CoreFixture core({"-x", "no", "+echo", "dm-1", "a+b", "-y", "no", "+echo", "two"});
    // The words after -x and -y are left out, up to the next word that starts with a plus. A dash
    // or plus inside a word, as in dm-1 and a+b, starts nothing.
    EXPECT_EQ(core.Run("stuffcmds;echo after"), "dm-1 a+b \ntwo \nafter \n");
}

TEST(Commands, NamesAreRegisteredOnceAndOnlyAtStartUp) {
    CoreFixture core;
    static cvar second_skill{"skill", "9"}, echo{"echo", "9"};
    // The two calls make all four clashes: a command with a command and with a variable, then a
    // variable with a variable and with a command. Each is refused with a line of output and the
    // program goes on. The null functions are never called, as neither name is taken over.
    Cmd_AddCommands({{"echo", nullptr}, {"skill", nullptr}});
    Cvar_RegisterVariables({&second_skill, &echo});
    EXPECT_EQ(core.TakeOutput(),
              "Cmd_AddCommand: echo already defined\nCmd_AddCommand: skill already defined as a var\n"
              "Can't register variable skill, allready defined\n"
              "Cvar_RegisterVariable: echo is a command\n");
    // From here on start-up counts as over, and adding even a new name is a fatal error.
    host_initialized = true;
    EXPECT_THROW(Cmd_AddCommand("late", nullptr), FatalError);
}

TEST(Cvars, SetAnnouncesChangesAndKeepsTheGameModesApart) {
    CoreFixture core;
    static std::string announced;
    core_hooks.announce_cvar = [](const cvar& changed) { announced += changed.text; };
    core.Run("teamplay 1;teamplay 1;skill 3;teamplay 0x10;deathmatch 1;coop 1");
    // This is "1" followed by "0x10". The second `teamplay 1` changes nothing and is not
    // announced, and the changes of skill, deathmatch and coop add nothing either. Hexadecimal
    // text is kept as typed, while its value is read as 16.
    EXPECT_EQ(announced, "10x10");
    EXPECT_EQ(teamplay.value, 16);
    // coop was set after deathmatch and has switched it off again.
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
    // A semicolon and a backslash are each refused. A variable that exists keeps its text, so
    // teamplay stays 0, and one that does not exist is not made, so `rule` cannot be found
    // afterwards.
    Cvar_SetOrCreate("teamplay", "a;b");
    Cvar_Assign("rule", "a\\b", CVAR_SERVER);
    EXPECT_EQ(core.TakeOutput(), "invalid info cvar value\ninvalid info cvar value\n");
    EXPECT_STREQ(teamplay.text, "0");
    EXPECT_EQ(Cvar_Lookup("rule"), nullptr);
}

// Scripts hold lines of any length, and the zone for texts holds one megabyte.
TEST(Cvars, AndAliasesRefuseByNameATextTooLongToHoldAndTheRestRuns) {
    CoreFixture core;
    // One text of 600,000 characters fits into the megabyte, but two would need 1,200,000. The
    // cases below therefore depend on their order: from the third on, the alias `kept` holds the
    // room.
    const std::string megabyte(MEGABYTE, 'm'), most(600'000, 'a'), other(600'000, 'b');
    const std::string too_many = " characters are more than the memory for texts holds\n";
    // Runs the lines as a script with an echo behind them, checks that the echo was reached, and
    // returns only what was printed between the FindFile line and the echo.
    const auto run = [&](const std::string& lines) {
        core.AddFile("long.cfg", lines + "\necho the rest");
        const std::string output = core.Run("exec long.cfg");
        const std::string found = "FindFile: " + core.dir.Path("vq1/long.cfg") + "\n", rest = "the rest \n";
        EXPECT_TRUE(output.starts_with(found) && output.ends_with(rest)) << output;
        return output.substr(found.size(), output.size() - found.size() - rest.size());
    };
    const std::pair<std::string, std::string> cases[] = {
        {"show_fps \"" + megabyte + "\"", "\"show_fps\" is left as it was: 1048576" + too_many},
        {"alias big \"" + megabyte + "\"\nbig",
         "Alias \"big\" was not made: 1048576" + too_many + "Unknown command \"big\"\n"},
        {"alias kept " + most + "\nalias more " + most, "Alias \"more\" was not made: 600000" + too_many},
        // Held whole, in the room of the text that it replaces.
        {"alias kept " + other + "\nshow_fps " + most, "\"show_fps\" is left as it was: 600000" + too_many},
        {"alias kept " + megabyte, "Alias \"kept\" is left as it was: 1048576" + too_many},
    };
    for (const auto& [lines, output] : cases)
        EXPECT_EQ(run(lines), output) << lines.substr(0, 40);
    // An alias is held with a newline at its end. The comparison stands inside EXPECT_TRUE, so a
    // failure does not print 600,000 characters.
    EXPECT_TRUE(Cmd_FindAlias("kept") == other + "\n");
    EXPECT_EQ(Cmd_FindAlias("more"), nullptr);
    EXPECT_STREQ(show_fps.text, "0");

    // The same show_fps text was refused while the alias held the room; once the alias is gone it
    // goes in whole.
    EXPECT_EQ(run("unalias kept\nshow_fps " + most), "");
    EXPECT_TRUE(show_fps.text == most);
}

TEST(Cvars, SavedLinesCannotCarryCommands) {
    CoreFixture core;
    Cvar_Set("show_fps", "1\";echo a\necho b");
    Cvar_Assign("x;echo c", "1", CVAR_ARCHIVE | CVAR_USER);
    Cvar_Assign("Echo", "d", CVAR_ARCHIVE);
    // In the value of show_fps the quotation mark has become an apostrophe and the newline a
    // blank, so the semicolon stays inside the quotes when the line is read back. A name with a
    // semicolon is written in quotes for the same reason. `Echo` is left out: its line would run
    // the echo command, which is found whatever the case.
    EXPECT_EQ(Cvar_SaveArchived(), "set \"x;echo c\" \"1\"\nset \"x;echo c\" \"1\" a\nshow_fps \"1';echo a echo b\"\n");
}

} // namespace

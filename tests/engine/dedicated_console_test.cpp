// The dedicated console of the real executable: pipes, signals, fatal errors and the bridge to a parent.
#include "core/byte_reader.h"
#include "core/bytes.h"
#include "formats/byte_writer.h"
#include "platform/shared_block.h"
#include "support/engine_process.h"

#include <gmock/gmock.h>

#include <csignal>
#include <sstream>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

using testing::HasSubstr;

// The base directory has a space in its name, so paths with spaces are tried in all of these
// tests. It is built from dir, which therefore has to be declared before it.
struct DedicatedConsole : testing::Test {
    TempDir dir;
    std::string base = dir.Path("my games");

    void SetUp() override {
        // This is a WAD with no entries: the 12 bytes of the header are the magic, a count of 0
        // and a directory offset that points just past them.
        WriteFile(base + "/vq1/gfx.wad", formats::ByteWriter().Text("WAD2").I32(0).I32(12).bytes);
        // The echo stands before stuffcmds, so its text must appear before that of the commands
        // given with a plus sign.
        WriteFile(base + "/vq1/zelvo.rc", AsBytes("echo from the script\nstuffcmds\n"));
    }

    std::vector<std::string> Command(std::vector<std::string> switches) const {
        switches.insert(switches.begin(), {"-dedicated", "-nolan"});
        return EngineCommand(base, switches);
    }
};

// How often the process has gone to sleep of its own accord.
long Sleeps(int pid) {
    // Whole words are compared because the file also has a nonvoluntary_ctxt_switches line, which
    // a search for part of a word would match. If the line is absent the count stays 0.
    std::istringstream status(ReadFile("/proc/" + std::to_string(pid) + "/status"));
    long count = 0;
    for (std::string word; status >> word;)
        if (word == "voluntary_ctxt_switches:")
            status >> count;
    return count;
}

TEST_F(DedicatedConsole, RunsScriptsArgumentsAndTypedLines) {
    ChildProcess engine(Command({"+echo", "from", "the", "shell"}), {"DISPLAY"});
    ASSERT_TRUE(engine.WaitFor("from the script \nfrom the shell \n")) << engine.Output();
    // The alias leaves its quote open and the next line ends in a carriage return, yet both must
    // work. The long line is cut at 255 characters: "echo " takes five, so 250 of the 300 letters
    // come back.
    engine.Send("alias hi \"echo hello\nhi\r\necho " + std::string(300, 'x') +
                "\ngamedir\necho \"\033[2J\"\nversion\nquit\n");
    EXPECT_EQ(engine.WaitForExit(), 0);
    EXPECT_THAT(engine.Output(),
                HasSubstr("hello \n" + std::string(250, 'x') + " \n\"gamedir\" is \"" + base + "/vq1\"\n"));
    EXPECT_THAT(engine.Output(), HasSubstr("Version 1.09\n"));
    EXPECT_THAT(engine.Output(), testing::Not(HasSubstr("\033")));
    EXPECT_FALSE(FileExists(base + "/vq1/config.cfg"));
}

TEST_F(DedicatedConsole, SleepsOnAfterTheEndOfItsInputUntilASignal) {
    for (int signal : {SIGINT, SIGTERM}) {
        ChildProcess engine(Command({}));
        // The text has no newline at its end, so the close of the input must be enough to run it.
        engine.Send("wait;wait;echo last");
        engine.CloseInput();
        ASSERT_TRUE(engine.WaitFor("last \n")) << engine.Output();
        const long before = Sleeps(engine.Pid());
        EXPECT_EQ(engine.WaitForExit(0.5), std::nullopt);
        // Staying alive is not sufficient: the count must also grow, which an engine spinning in a
        // busy loop would not achieve by sleeping.
        EXPECT_GT(Sleeps(engine.Pid()), before);
        engine.Signal(signal);
        EXPECT_EQ(engine.WaitForExit(), 0);
    }
}

TEST_F(DedicatedConsole, StopsAScriptThatRunsItselfAtOnceWhateverItsLineLengths) {
    WriteFile(base + "/vq1/loop.cfg", AsBytes("// " + std::string(MEGABYTE, 'x') + "\nexec loop.cfg\n"));
    ChildProcess engine(Command({"+exec", "loop.cfg"}));
    ASSERT_TRUE(engine.WaitFor("from the script \n")) << engine.Output();
    // Each turn reads a megabyte: a loop held to a count of its lines would have held the engine for minutes.
    EXPECT_TRUE(engine.WaitFor("Cbuf_RunLines: runaway loop\n", 10));
    // Only the loop may be dropped, so the console has to answer a new line afterwards.
    engine.Send("echo still here\n");
    EXPECT_TRUE(engine.WaitFor("still here \n"));
    engine.Signal(SIGTERM);
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST_F(DedicatedConsole, FatalErrorsEndWithTheirTextAndDoNotWaitOnAPipe) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"-heapsize", "4096"}, "Only  4.0 megs of memory available, can't execute game"},
        {{"-zone"}, "Memory_Init: you must specify a size in KB after -zone"},
        {{"-listen"}, "Only one of -dedicated or -listen can be specified"},
        {{"-path", "none.pak"}, "Couldn't load packfile: none.pak"},
    };
    for (const auto& [switches, text] : cases) {
        ChildProcess engine(Command(switches));
        // Nothing is typed and the input stays open, so an engine that really waited for Enter
        // would not exit here.
        EXPECT_EQ(engine.WaitForExit(), 1) << text;
        EXPECT_THAT(engine.Output(), HasSubstr(std::string("ERROR: ") + text + "\nPress Enter to exit\n"));
    }
}

TEST_F(DedicatedConsole, AParentTypesAndReadsTheScreenThroughTheBridge) {
    // With flags of 0 the descriptors are not closed on exec. The engine inherits them, and the
    // numbers given on its command line stay valid.
    const int file = memfd_create("bridge", 0), parent = eventfd(0, 0), child = eventfd(0, 0);
    ASSERT_EQ(ftruncate(file, 4096), 0);
    const SharedBlock block(file);
    // The request is written at the start of the block, the parent's event wakes the engine, and
    // the child's event reports the answer. Reading that event sets it back to zero, so the next
    // poll waits for a new answer. The result overwrites the request's first four bytes.
    const auto ask = [&](const formats::ByteWriter& request) {
        std::copy(request.bytes.begin(), request.bytes.end(), block.Contents().begin());
        eventfd_write(parent, 1);
        pollfd answered{child, POLLIN};
        eventfd_t count = 0;
        EXPECT_TRUE(poll(&answered, 1, 30000) == 1 && eventfd_read(child, &count) == 0);
        return ByteReader(block.Contents()).I32();
    };
    const auto reply = [&] { return ByteReader(block.Contents()).At(4); };
    using Request = formats::ByteWriter;

    ChildProcess engine(Command(
        {"-HFILE", std::to_string(file), "-HPARENT", std::to_string(parent), "-HCHILD", std::to_string(child)}));
    ASSERT_TRUE(engine.WaitFor("from the script")) << engine.Output();
    // The backspace removes the x, so the engine sees "echo one".
    EXPECT_EQ(ask(Request().I32(2).String("echo onx\be;wait;echo two\n")), 1);
    ASSERT_TRUE(engine.WaitFor("one \ntwo \n"));

    EXPECT_EQ(ask(Request().I32(3).I32(0).I32(24)), 1);
    const std::string_view screen = reply().Name(4092);
    EXPECT_EQ(screen.size(), 25u * 80);
    EXPECT_EQ(screen.find("one  ") % 80, 0u) << screen;
    EXPECT_EQ(ask(Request().I32(3).I32(25).I32(26)), 0);

    EXPECT_EQ(ask(Request().I32(5).I32(60)), 1);
    EXPECT_EQ(ask(Request().I32(4)), 1);
    EXPECT_EQ(reply().I32(), 60);
    EXPECT_EQ(ask(Request().I32(3).I32(0).I32(59)), 1);
    // Sixty rows would need 4800 characters. The block has 4096 bytes, less 4 for the result and 1
    // for the closing zero, which leaves 4091.
    EXPECT_EQ(reply().Name(4092).size(), 4091u);
    // An unknown request is answered with its own number.
    EXPECT_EQ(ask(Request().I32(9)), 9);

    ask(Request().I32(2).String("quit\n"));
    EXPECT_EQ(engine.WaitForExit(), 0);
}

} // namespace

// The player's config.cfg across starts and quits of the real executable: read whole however long it is, and never
// replaced by the defaults when it could not be read.
#include "core/text.h"
#include "formats/pack.h"
#include "platform/clock.h"
#include "support/game_session.h"

#include <gmock/gmock.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace testing;

// Echoed by the last command on the game's command line. Once the log shows it, the start-up
// script has come as far as running those commands.
constexpr const char* STARTED = "the start-up script has run";
constexpr const char* NOT_READ_WHOLE = "config.cfg was not read whole, so it is left as it was.\n";
// How long a start may take before Play() gives up waiting for its log.
constexpr double START_SECONDS = 60;

// Runs the game with file permissions binding it even as root, since the tests may run as root.
const std::vector<std::string> AS_AN_ORDINARY_USER = {"setpriv", "--bounding-set", "-dac_override,-dac_read_search"};

// Every start within one test works on the same folder, so what one quit saves is what the next
// start reads. The folder belongs to one test, so nothing reaches another.
class PlayersSettings : public Test {
protected:
    PlayersSettings() { CopySampleGame(dir); }

    // Depends on `game`, so a test that changes the game must do that before it asks for the path.
    std::string ConfigPath() const { return dir.Path(game + "/config.cfg"); }

    // Starts the game in a window, waits until its log shows `until`, and ends it as a signal does. Returns the log.
    std::string StartAndQuit(const std::vector<std::string>& launcher = {}, std::string_view until = STARTED,
                             const std::vector<std::string>& commands = {}) {
        // Play() leaves a failed start to its caller. Here it becomes an exception, since a game
        // that never showed `until` has nothing worth checking, while an exit status other than 0
        // is a plain failure and the test goes on.
        const std::optional<int> status = Play(launcher, until, commands);
        if (!started)
            throw std::runtime_error("the game did not start:\n" + last_output);
        EXPECT_EQ(status, 0) << last_output;
        return dir.Read(game + "/zconsole.log");
    }

    // As StartAndQuit, for a game that may end by itself or be killed at any moment: whether its log showed `until`
    // goes to `started`. Returns its exit status, or nothing when it did not end.
    std::optional<int> Play(const std::vector<std::string>& launcher = {}, std::string_view until = STARTED,
                            const std::vector<std::string>& commands = {}) {
        const std::string log_name = game + "/zconsole.log";
        // The log of an earlier start would already hold `until`, and the signal would then go to
        // a game that has barely begun.
        std::filesystem::remove(dir.Path(log_name));
        std::vector<std::string> switches = {"-condebug", "-window",  "-width",     "320",   "-height",
                                             "240",       "-nosound", "-nocdaudio", "-nolan"};
        // Without the switch the game plays the sample game itself; any other name is a folder
        // laid over it.
        if (game != "vq1")
            switches.insert(switches.end(), {"-game", game});
        // The test's commands go in before the echo, so that they have run by the time STARTED is
        // logged.
        switches.insert(switches.end(), commands.begin(), commands.end());
        switches.insert(switches.end(), {"+echo", STARTED});
        // The launcher's words come first and the game's whole command line follows as their
        // arguments. With no launcher the game is run directly.
        std::vector<std::string> command = launcher;
        for (const std::string& word : EngineCommand(dir.Path(), switches))
            command.push_back(word);
        ChildProcess engine(command, display.Environment());
        std::string log;
        started = false;
        for (const double deadline = Sys_Seconds() + START_SECONDS; log.find(until) == std::string::npos;) {
            // The wait of a hundredth of a second also paces the loop. If the game has ended, its
            // status is returned; if the time is up, `status` is empty and the caller gets
            // nothing.
            if (const std::optional<int> status = engine.WaitForExit(0.01); status || Sys_Seconds() > deadline) {
                // A launcher such as strace runs the game as a child, which could otherwise
                // outlive it and go on writing to the test's folder.
                engine.KillItsChildren();
                last_output = log + engine.Output();
                return status;
            }
            // The log may not be there yet in the first rounds, and counts as empty until it is.
            log = dir.Has(log_name) ? dir.Read(log_name) : "";
        }
        // Next comes the signal. setpriv turns into the command it runs, so its process is the
        // game itself. strace stays the parent, so the game's number is read from the kernel's
        // list of its children, and an empty list means that there is no one left to signal.
        started = true;
        // strace would let the game go on if the signal went to it.
        if (launcher.empty() || launcher[0] != "strace")
            engine.Signal(SIGTERM);
        else if (const std::string children =
                     ReadFile(Com_Format("/proc/%d/task/%d/children", engine.Pid(), engine.Pid()));
                 !children.empty())
            kill(std::stoi(children), SIGTERM);
        const std::optional<int> status = engine.WaitForExit();
        engine.KillItsChildren();
        last_output = engine.Output();
        return status;
    }

    // What a replacement would change: the file itself, its kind, permissions, size and time, and what it holds or
    // leads to, where the test may read that.
    std::string ConfigAsItIs() const {
        const std::string path = ConfigPath();
        struct stat status {};
        // lstat looks at a link itself, so a link to nowhere still counts as a file that is there
        // and can be compared.
        if (lstat(path.c_str(), &status) != 0)
            return "nothing";
        const std::string what = S_ISLNK(status.st_mode)           ? std::filesystem::read_symlink(path).string()
                                 : access(path.c_str(), R_OK) == 0 ? ReadFile(path)
                                                                   : "(unreadable)";
        // The file's number gives away a new file put in place of the old one even if the text is
        // the same, and the time of writing gives away a rewrite with equal contents.
        return Com_Format(
                   "file %lu, mode %o, %lld bytes, written %lld.%09ld: ", static_cast<unsigned long>(status.st_ino),
                   status.st_mode, static_cast<long long>(status.st_size),
                   static_cast<long long>(status.st_mtim.tv_sec), status.st_mtim.tv_nsec) +
               what;
    }

    const VirtualDisplay display;
    const class TempDir dir;
    std::string last_output;  // of the last game played
    bool started = false;     // whether its log showed what was awaited
    // Used by ConfigPath() and Play() alike, so setting it moves both the file under test and the
    // game that is started.
    std::string game = "vq1"; // or a game laid over the sample game
};

Bytes AsFile(std::string_view text) {
    const ByteSpan bytes = AsBytes(text);
    return {bytes.begin(), bytes.end()};
}

// As the engine writes them for a script's archived cvars, whose texts a menu may make long: some of them longer than
// anything a player types.
std::vector<std::string> LongSettings() {
    // Two settings that the engine knows by itself, a key's binding and a cvar of its own, beside
    // the made-up ones below. The long row of zeros is still the number zero.
    std::vector<std::string> lines{"bind \"k\" \"echo " + std::string(2000, 'k') + "\"",
                                   "show_fps \"" + std::string(1500, '0') + "\""};
    for (int i = 0; i < 45; i++) {
        // Twelve of the 45 texts have 2047 characters and the other 33 have 900, 54264 in all. The
        // letter changes from one setting to the next, so a text that ended up under its
        // neighbour's name would be noticed.
        const std::string text(i % 4 == 0 ? 2047 : 900, static_cast<char>('a' + i % 26));
        lines.push_back("set long_" + Com_Format("%02i", i) + " \"" + text + "\" a");
    }
    return lines;
}

TEST_F(PlayersSettings, LongerThanTheCommandBufferSurviveTenStartsAndQuits) {
    const std::vector<std::string> lines = LongSettings();
    std::string config;
    for (const std::string& line : lines)
        config += line + "\n";
    // Keeps the test honest: if the settings were ever made shorter, they might fit into the
    // command buffer and prove nothing.
    ASSERT_GT(config.size(), 40'000u);
    dir.Write("vq1/config.cfg", config);

    for (int start = 1; start <= 10; start++) {
        EXPECT_EQ(StartAndQuit().find("Cbuf_AddText: overflow"), std::string::npos) << "start " << start;
        // What the engine wrote is both what is checked and what the next start reads, so a loss
        // at one start can't be made good later.
        config = ReadFile(ConfigPath());
        // Looks for the line together with its line break, so a setting cut short at its end
        // counts as missing.
        const auto is_missing = [&](const std::string& line) { return config.find(line + "\n") == std::string::npos; };
        ASSERT_EQ(std::count_if(lines.begin(), lines.end(), is_missing), 0) << "lines lost by start " << start;
        // The test never wrote this default binding, so finding it shows that the file is the
        // engine's work and not the one put there before the first start.
        ASSERT_THAT(config, HasSubstr("bind \"w\" \"+forward\"\n")) << "the engine wrote the file";
    }
}

// The zone for texts holds one megabyte.
TEST_F(PlayersSettings, TooLongToHoldAreRefusedByNameAndTheOthersSavedWhole) {
    // One text of 600,000 characters fits into the megabyte but two do not, so "kept" is held and
    // "more", which comes after it, is refused. A text of a full megabyte is refused even by
    // itself.
    const std::string megabyte(MEGABYTE, 'm'), most(600'000, 'a');
    dir.Write("vq1/long.cfg", "set huge \"" + megabyte + "\" a\nalias rotate \"" + megabyte + "\"\nset kept \"" + most +
                                  "\" a\nset more \"" + most + "\" a\nsensitivity \"" + megabyte + "\"\n");
    // Run from the command line and not as config.cfg, so refusing some of its lines does not stop
    // the engine from saving config.cfg at the quit.
    const std::string log = StartAndQuit({}, STARTED, {"+exec", "long.cfg"});
    const std::string too_many = " characters are more than the memory for texts holds\n";
    for (const std::string& refusal :
         {"\"huge\" was not made: 1048576" + too_many, "Alias \"rotate\" was not made: 1048576" + too_many,
          "\"more\" was not made: 600000" + too_many, "\"sensitivity\" is left as it was: 1048576" + too_many})
        EXPECT_THAT(log, HasSubstr(refusal));

    const std::string kept = "set kept \"" + most + "\" a\n";
    // The long setting must be there to its last character, the refused one must not appear even
    // by name, and sensitivity must have kept the value it had before the oversized one was
    // offered.
    const auto expect_saved = [&](const char* when) {
        const std::string config = ReadFile(ConfigPath());
        EXPECT_NE(config.find(kept), std::string::npos) << when;
        EXPECT_EQ(config.find("more"), std::string::npos) << when;
        EXPECT_THAT(config, HasSubstr("sensitivity \"3\"\n")) << when;
    };
    expect_saved("after the first start");
    // This start does not run long.cfg, so the long setting can come only from the config.cfg
    // saved by the first.
    EXPECT_THAT(StartAndQuit(), Not(HasSubstr("memory for texts"))) << "read back whole";
    expect_saved("after the second start");
}

TEST_F(PlayersSettings, ThatCouldNotBeReadAreLeftAsTheyWere) {
    const std::string settings = "bind \"k\" \"echo kay\"\nsensitivity \"7\"\n";
    // The defaults fit the plain case: no launcher, the sample game, the usual wait and the usual
    // message. A case names just what differs, up to the last field it needs.
    const struct {
        const char* what;
        std::function<void()> make;
        std::vector<std::string> launcher = {};
        // The file whose lines were dropped waits for the message about its loop instead, as the
        // echo may be among the lines that are lost.
        const char* until = STARTED;
        const char* in_game = "vq1";
        std::vector<std::string> says = {NOT_READ_WHOLE};
    } cases[] = {
        {"a link to a file that is not there", [&] { std::filesystem::create_symlink("elsewhere.cfg", ConfigPath()); }},
        {"a file that the game may not read",
         [&] {
             dir.Write("vq1/config.cfg", settings);
             // Taking away every permission does not stop root, so this case also needs the
             // launcher that gives up root's right to pass over them.
             std::filesystem::permissions(ConfigPath(), std::filesystem::perms::none);
         },
         AS_AN_ORDINARY_USER},
        {"a file whose lines were dropped",
         [&] { dir.Write("vq1/config.cfg", "alias again again\nagain\n" + settings); },
         {},
         "Cbuf_RunLines: runaway loop"},
        {"a file with a NUL among its lines",
         [&] { dir.Write("vq1/config.cfg", "sensitivity \"3\"\n" + std::string(1, '\0') + settings); }},
        {"a file with a setting too long to hold",
         [&] { dir.Write("vq1/config.cfg", "set big \"" + std::string(800'000, 'b') + "\" a\n" + settings); },
         {},
         STARTED,
         "vq1",
         {"\"big\" was not made: 800000", NOT_READ_WHOLE}},
        {"a file whose first line opens a quotation mark that it never closes",
         [&] { dir.Write("vq1/config.cfg", "// settings for my 24\" screen\n" + settings); },
         {},
         STARTED,
         "vq1",
         {"config.cfg: the quotation mark opened on line 1 is never closed\n", NOT_READ_WHOLE}},
        {"a file that a pack of the game hides",
         [&] {
             // The pack's config.cfg is found before the one in the folder. The game thus runs
             // settings that are not the player's, and saving would put them over the file that it
             // never read.
             dir.Write("mod/pak0.pak", formats::WritePack({{"config.cfg", AsFile("sensitivity \"3\"\n")}}));
             dir.Write("mod/config.cfg", settings);
         },
         {},
         STARTED,
         "mod",
         {"The config.cfg that ran is not the one in " + dir.Path("mod") + ", so that one is left as it was.\n"}},
    };
    for (const auto& [what, make, launcher, until, in_game, says] : cases) {
        // Set before the path is used below, which depends on it.
        game = in_game;
        // Clears away what the last case left. A link can't be created under a name that is taken,
        // and writing to a leftover link or to a file without permissions would not make the file
        // this case is about.
        std::filesystem::remove(ConfigPath());
        make();
        // Taken after the case is set up and compared after the quit, so the file must not merely
        // read the same but be untouched.
        const std::string before = ConfigAsItIs();
        const std::string log = StartAndQuit(launcher, until);
        for (const std::string& line : says)
            EXPECT_THAT(log, HasSubstr(line)) << what;
        EXPECT_EQ(ConfigAsItIs(), before) << what;
    }

    // Nor is a missing one a failure: the first start writes it.
    game = "vq1";
    // The opposite case: with no file there is nothing to protect, so the defaults have to be
    // written.
    std::filesystem::remove(ConfigPath());
    StartAndQuit();
    EXPECT_THAT(ReadFile(ConfigPath()), HasSubstr("bind \"w\" \"+forward\"\n"));
}

TEST_F(PlayersSettings, ThatTheStartUpDidNotReadAreLeftAsTheyWere) {
    game = "mod"; // whose start-up script never comes to config.cfg
    // This script runs the commands of the command line, so STARTED is still logged, but has no
    // line that runs config.cfg.
    dir.Write("mod/zelvo.rc", "stuffcmds\n");
    dir.Write("mod/config.cfg", "sensitivity \"7\"\n");
    const std::string log = StartAndQuit();
    EXPECT_THAT(log, HasSubstr("config.cfg was not run, so it is left as it was.\n"));
    // A file that was never run and one that was read in part get different messages, and just the
    // first may appear here.
    EXPECT_THAT(log, Not(HasSubstr(NOT_READ_WHOLE)));
    EXPECT_EQ(ReadFile(ConfigPath()), "sensitivity \"7\"\n");
}

TEST_F(PlayersSettings, ReadWholeAreSavedHoweverTheyWereRead) {
    const std::string settings = "sensitivity \"7\"\nbind \"k\" \"echo kay\"\n";
    // Each case reaches the same two settings by another way: after a pause, a second time,
    // through a game laid over the sample game, or by another spelling of the file's name. In all
    // of them the engine must see that its own config.cfg was read whole.
    const struct {
        const char* what;
        std::string config;
        std::vector<std::string> commands;
        const char* game = "vq1";
        // When null, no script is written and the game keeps the one it would use anyway. The two
        // cases with a script have a game folder each, so neither script reaches another case.
        const char* start_up = nullptr; // the game's own zelvo.rc
    } cases[] = {
        {"with a wait among them", "wait\n" + settings, {}},
        {"read again after the start-up", settings, {"+exec", "config.cfg"}},
        {"of a game laid over the sample game", settings, {}, "mod"},
        {"read by a path of their own", settings, {}, "dotted", "exec default.cfg;exec ./config.cfg;stuffcmds\n"},
        {"read by a name in another case", settings, {}, "cased", "exec default.cfg;exec Config.CFG;stuffcmds\n"},
    };
    for (const auto& [what, config, commands, in_game, start_up] : cases) {
        game = in_game;
        dir.Write(game + "/config.cfg", config);
        if (start_up)
            dir.Write(game + "/zelvo.rc", start_up);
        StartAndQuit({}, STARTED, commands);
        const std::string saved = ReadFile(ConfigPath());
        // Needed beside the two checks below, which a file that was never saved would pass as
        // well.
        EXPECT_THAT(saved, HasSubstr("bind \"w\" \"+forward\"\n")) << what << ": the engine wrote the file";
        EXPECT_THAT(saved, HasSubstr("bind \"k\" \"echo kay\"\n")) << what;
        EXPECT_THAT(saved, HasSubstr("sensitivity \"7\"\n")) << what;
    }
}

TEST_F(PlayersSettings, KeepWhatThePlayerSetOnTheirFile) {
    const std::string settings = "sensitivity \"7\"\n";
    // Writes first and sets the mode afterwards, because a file that is already read-only could
    // not be filled by an ordinary user.
    const auto file = [&](const std::string& name, std::filesystem::perms mode) {
        dir.Write(name, settings);
        std::filesystem::permissions(dir.Path(name), mode);
    };
    // Creating a link fails if the name is taken, so the old one goes first. The target is given
    // relative to the folder of config.cfg.
    const auto link = [&](const std::string& to) {
        std::filesystem::remove(ConfigPath());
        std::filesystem::create_symlink(to, ConfigPath());
    };
    // Without the right to write in the folder, no new file can be made there and moved over the
    // old one. The settings must be written into the file that exists.
    const auto folder_takes_no_new_files = [&](const std::string& name) {
        std::filesystem::permissions(dir.Path(name), std::filesystem::perms(0555));
    };
    // `after` is compared with a text built below from the file's state, so one string tells the
    // mode, the number of names and whether the engine saved.
    const struct {
        const char* what;
        std::function<void()> make;
        const char* file; // that the settings are in, with its mode and its count of names afterwards
        const char* after;
    } cases[] = {
        {"a read-only file", [&] { file("vq1/config.cfg", std::filesystem::perms(0444)); }, "vq1/config.cfg",
         "mode 444, links 1, not saved"},
        {"a link to a read-only file",
         [&] {
             file("settings/mine.cfg", std::filesystem::perms(0444));
             link("../settings/mine.cfg");
         },
         "settings/mine.cfg", "mode 444, links 1, not saved"},
        {"a private file of two names",
         [&] {
             // If the engine put a new file in the place of config.cfg, backup.cfg would keep the
             // old text and be down to one name. Two names and the new text show that the file
             // itself was written.
             file("vq1/config.cfg", std::filesystem::perms(0600));
             std::filesystem::create_hard_link(ConfigPath(), dir.Path("backup.cfg"));
         },
         "backup.cfg", "mode 600, links 2, saved"},
        {"a link to a file in a folder that takes no new files",
         [&] {
             file("locked/mine.cfg", std::filesystem::perms(0600));
             folder_takes_no_new_files("locked");
             link("../locked/mine.cfg");
         },
         "locked/mine.cfg", "mode 600, links 1, saved"},
    };
    for (const auto& [what, make, in_file, after] : cases) {
        // Removes the link or name left by the last case before the next one is set up.
        std::filesystem::remove(ConfigPath());
        make();
        const std::string path = dir.Path(in_file);
        const std::string before = ReadFile(path);
        // Root could write to a read-only file, so the modes bind the game only with this
        // launcher.
        const std::string log = StartAndQuit(AS_AN_ORDINARY_USER);
        struct stat status {};
        // Read before anything is changed back, and through the file's own path rather than
        // through the link.
        stat(path.c_str(), &status);
        // Gives the owner full rights to the folder again, or the locked one would not let its
        // file be removed below. Adding to the permissions leaves the rest as they were.
        std::filesystem::permissions(std::filesystem::path(path).parent_path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        const std::string text = ReadFile(path);
        // The settings put there by the test lack this default binding, so it tells whether the
        // engine wrote the file.
        const bool saved = text.find("bind \"w\" \"+forward\"\n") != std::string::npos;
        // The mask drops the bits for the kind of file and leaves the permissions, such as 600.
        EXPECT_EQ(Com_Format("mode %o, links %lu, %s", status.st_mode & 0777,
                             static_cast<unsigned long>(status.st_nlink), saved ? "saved" : "not saved"),
                  after)
            << what;
        // A save must keep the player's setting and raise no complaint. A refused one must leave
        // the text exactly as it was and say so in the log.
        if (saved) {
            EXPECT_THAT(text, HasSubstr(settings)) << what;
            EXPECT_THAT(log, Not(HasSubstr("Couldn't write config.cfg."))) << what;
        } else {
            EXPECT_EQ(text, before) << what;
            EXPECT_THAT(log, HasSubstr("Couldn't write config.cfg.\n")) << what;
        }
        std::filesystem::remove(path);
    }
}

TEST_F(PlayersSettings, KeptInAnotherFolderAreSavedThereThroughTheirLink) {
    const std::string link = "../settings/mine.cfg";
    dir.Write("settings/mine.cfg", "sensitivity \"7\"\n");
    std::filesystem::remove(ConfigPath());
    std::filesystem::create_symlink(link, ConfigPath());
    StartAndQuit();
    // Still being a link is the point: a new file moved over the name would hold the right
    // settings but cut the player's own file off from them.
    EXPECT_EQ(std::filesystem::read_symlink(ConfigPath()), link);
    const std::string saved = dir.Read("settings/mine.cfg");
    EXPECT_THAT(saved, HasSubstr("bind \"w\" \"+forward\"\n")) << "the engine wrote the file";
    EXPECT_THAT(saved, HasSubstr("sensitivity \"7\"\n"));
}

// Killed at any step of writing a config.cfg of two names at its quit, the game leaves settings that the next start
// reads whole and the next quit saves as ever: the old ones, or the new ones followed at most by blanks.
TEST_F(PlayersSettings, SurviveAKillAtAnyStepOfTheirWriteInPlace) {
    // The old text is 16 bytes long in one round and over 20,000 in the other, so the new text is
    // written over both a tiny file and a large one.
    const std::string few = "sensitivity \"7\"\n", many = few + "// " + std::string(20'000, 'x') + "\n";
    for (const std::string& old : {few, many}) {
        dir.Write("vq1/config.cfg", old);
        // The second name is what makes the engine write in place, and it lets the test see at the
        // end that both names still lead to one file.
        std::filesystem::create_hard_link(ConfigPath(), dir.Path("backup.cfg"));
        // A run without a kill gives the text that a finished save leaves, which the killed runs
        // are measured against.
        StartAndQuit();
        const std::string saved = ReadFile(ConfigPath());
        ASSERT_THAT(saved, HasSubstr("bind \"w\" \"+forward\"\n")) << "the engine wrote the file";
        bool killed_at_work = false;
        // The system calls whose steps are to be cut short. For each of them the game is killed at
        // its first call, then in a new run at its second, and so on until a run has no such call
        // left.
        for (const std::string step : {"fallocate", "pwrite64", "ftruncate", "fchmod", "fsync"})
            for (int call = 1;; call++) {
                // Puts the old text back, since the run before this one ended with the new
                // settings saved.
                dir.Write("vq1/config.cfg", old);
                const std::optional<int> status =
                    Play({"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + step, "-e",
                          "inject=" + step + ":signal=KILL:when=" + std::to_string(call)});
                ASSERT_TRUE(status) << "the game did not quit";
                // 128 + SIGKILL is 137, the status for a game killed by the injected signal.
                // Anything else means that the tool did not do its work, and the loop could not
                // tell where to end.
                ASSERT_TRUE(status == 0 || status == 128 + SIGKILL) << "strace could not run the game:\n"
                                                                    << last_output;
                // The game quit by itself, so it made fewer than `call` calls of this kind and the
                // series is done.
                if (status == 0)
                    break;
                // Blanks at the end are allowed and cut off before comparing. If nothing but
                // blanks were left, the search would find no position, adding 1 would wrap to 0,
                // and the empty text would match neither version.
                const std::string left = ReadFile(ConfigPath()), kept = left.substr(0, left.find_last_not_of(' ') + 1);
                // Set when a kill hit the writing of the text itself. The other calls may be made
                // elsewhere or not at all, so they prove less.
                killed_at_work |= step == "pwrite64";
                // The old settings whole or the new ones whole: a mixture of the two, or a text
                // cut off in the middle, fails.
                EXPECT_TRUE(kept == old || kept == saved)
                    << "killed before call " << call << " of " << step << ": " << left.size() << " bytes, ending in\n"
                    << left.substr(left.size() - std::min<size_t>(left.size(), 100));
                // An ordinary start after the kill must accept what was left, and its quit saves
                // again.
                EXPECT_THAT(StartAndQuit(), Not(HasSubstr(NOT_READ_WHOLE)))
                    << "killed before call " << call << " of " << step;
                // Read through the other name: whichever step the kill hit, the next save must end
                // in the same text, and in the same file.
                EXPECT_EQ(ReadFile(dir.Path("backup.cfg")), saved) << "killed before call " << call << " of " << step;
            }
        // Without a kill during the write, all the checks above could pass without having tested
        // it.
        EXPECT_TRUE(killed_at_work) << "the write was never killed";
        // The next round makes this name again, which would fail if it were still there.
        std::filesystem::remove(dir.Path("backup.cfg"));
    }
}

} // namespace

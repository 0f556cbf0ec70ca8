// Replacing a file whole while keeping what the player set on it: its mode, its owner, its other names and attributes,
// and the refusal of a file that may not be written.
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/replace.h"
#include "support/engine_process.h"
#include "support/files.h"

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr uid_t NOBODY = 65534;
constexpr const char* OLD = "old";

// Runs `body` in a child process as an ordinary user, since permissions do not bind root: as nobody when the test
// runs as root, after `as_root`, else as it is. Returns what the body returned, or why it could not run.
std::string AsAnOrdinaryUser(const std::function<std::string()>& body, const std::function<void()>& as_root = {}) {
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        std::string said;
        try {
            if (as_root && geteuid() == 0)
                as_root();
            if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0))
                said = "could not become nobody";
            else
                said = body();
        } catch (const std::exception& error) {
            said = error.what();
        }
        for (std::string_view rest = said; !rest.empty();) {
            const ssize_t count = write(pipe_ends[1], rest.data(), rest.size());
            if (count <= 0)
                break;
            rest.remove_prefix(static_cast<size_t>(count));
        }
        _exit(0);
    }
    close(pipe_ends[1]);
    std::string said;
    char piece[4096];
    for (ssize_t count; (count = read(pipe_ends[0], piece, sizeof piece)) > 0;)
        said.append(piece, static_cast<size_t>(count));
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return said;
}

// Everything below the folder that a replacement could change, a line each, in name order: links with where they
// lead, and files and folders with their mode, owner where asked, count of names and text.
std::string Describe(const TempDir& dir, bool owners = false) {
    std::vector<fs::path> paths;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir.Path()))
        paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::string lines;
    for (const fs::path& path : paths) {
        lines += path.lexically_relative(dir.Path()).string();
        struct stat status {};
        lstat(path.c_str(), &status);
        if (S_ISLNK(status.st_mode)) {
            lines += " -> " + fs::read_symlink(path).string() + "\n";
            continue;
        }
        char mode[8];
        snprintf(mode, sizeof mode, " %03o", status.st_mode & 07777);
        lines += mode;
        if (owners)
            lines += " " + std::to_string(status.st_uid) + ":" + std::to_string(status.st_gid);
        if (S_ISREG(status.st_mode)) {
            if (status.st_nlink > 1)
                lines += " " + std::to_string(status.st_nlink) + " names";
            lines += access(path.c_str(), R_OK) == 0 ? " " + ReadFile(path) : " (unreadable)";
        }
        lines += "\n";
    }
    return lines;
}

// So that the folder can be removed.
void Unlock(const TempDir& dir) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir.Path()))
        if (entry.is_directory() && !entry.is_symlink())
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
}

std::string Replace(const std::string& path, std::string_view text) {
    return Sys_ReplaceFile(path, AsBytes(text)) ? "replaced\n" : "kept\n";
}

TEST(Files, AReplacementKeepsWhatThePlayerSetOnTheFile) {
    const std::string full_disk_text(1000, 'x'); // past the size limit of the full disk below
    const auto old_file = [](const TempDir& dir, const std::string& name, fs::perms mode) {
        dir.Write(name, OLD);
        fs::permissions(dir.Path(name), mode);
    };
    const auto locked = [](const TempDir& dir, const std::string& folder) {
        fs::permissions(dir.Path(folder), fs::perms::owner_read | fs::perms::owner_exec);
    };
    const struct {
        const char* what;
        std::function<void(const TempDir&)> make; // then config.cfg is replaced
        std::string after;
        bool full_disk = false;
    } cases[] = {
        {"a read-only file", [&](auto& dir) { old_file(dir, "config.cfg", fs::perms(0444)); },
         "kept\nconfig.cfg 444 old\n"},
        {"a link to a read-only file",
         [&](auto& dir) {
             old_file(dir, "elsewhere/mine.cfg", fs::perms(0444));
             fs::create_symlink("elsewhere/mine.cfg", dir.Path("config.cfg"));
         },
         "kept\nconfig.cfg -> elsewhere/mine.cfg\nelsewhere 755\nelsewhere/mine.cfg 444 old\n"},
        {"a private file", [&](auto& dir) { old_file(dir, "config.cfg", fs::perms(0600)); },
         "replaced\nconfig.cfg 600 new\n"},
        {"a file that others may write", [&](auto& dir) { old_file(dir, "config.cfg", fs::perms(0666)); },
         "replaced\nconfig.cfg 666 new\n"},
        {"a file of two names",
         [&](auto& dir) {
             old_file(dir, "config.cfg", fs::perms(0640));
             fs::create_hard_link(dir.Path("config.cfg"), dir.Path("backup.cfg"));
         },
         "replaced\nbackup.cfg 640 2 names new\nconfig.cfg 640 2 names new\n"},
        {"a file in a folder that takes no new files",
         [&](auto& dir) {
             old_file(dir, "config.cfg", fs::perms(0600));
             locked(dir, "");
         },
         "replaced\nconfig.cfg 600 new\n"},
        {"a link to a file in a folder that takes no new files",
         [&](auto& dir) {
             old_file(dir, "elsewhere/mine.cfg", fs::perms(0644));
             locked(dir, "elsewhere");
             fs::create_symlink("elsewhere/mine.cfg", dir.Path("config.cfg"));
         },
         "replaced\nconfig.cfg -> elsewhere/mine.cfg\nelsewhere 500\nelsewhere/mine.cfg 644 new\n"},
        {"a file in a folder that takes no new files, on a full disk",
         [&](auto& dir) {
             old_file(dir, "config.cfg", fs::perms(0644));
             locked(dir, "");
         },
         "kept\nconfig.cfg 644 old\n", true},
        {"a file of two names on a full disk",
         [&](auto& dir) {
             old_file(dir, "config.cfg", fs::perms(0644));
             fs::create_hard_link(dir.Path("config.cfg"), dir.Path("backup.cfg"));
         },
         "kept\nbackup.cfg 644 2 names old\nconfig.cfg 644 2 names old\n", true},
        {"no file, in a folder that takes no new files", [&](auto& dir) { locked(dir, ""); }, "kept\n"},
    };
    for (const auto& [what, make, after, full_disk] : cases) {
        const std::string said = AsAnOrdinaryUser([&] {
            Sys_CatchSignals();
            umask(022);
            const TempDir dir;
            make(dir);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            if (full_disk)
                limit.rlim_cur = 100;
            setrlimit(RLIMIT_FSIZE, &limit);
            std::string result = Replace(dir.Path("config.cfg"), full_disk ? full_disk_text : "new");
            result += Describe(dir);
            Unlock(dir);
            return result;
        });
        EXPECT_EQ(said, after) << what;
    }
}

TEST(Files, AReplacementKeepsTheExtendedAttributesOfTheFile) {
    const std::string said = AsAnOrdinaryUser([] {
        const TempDir dir;
        dir.Write("config.cfg", OLD);
        const std::string path = dir.Path("config.cfg");
        if (setxattr(path.c_str(), "user.zelvo.note", "mine", 4, 0) != 0)
            return std::string("unsupported");
        std::string result = Replace(path, "new");
        result += ReadFile(path);
        char value[16] = {};
        if (getxattr(path.c_str(), "user.zelvo.note", value, sizeof value - 1) < 0)
            return result + " without its note";
        return result + " noted " + value;
    });
    if (said == "unsupported")
        GTEST_SKIP() << "this file system keeps no extended attributes of users";
    EXPECT_EQ(said, "replaced\nnew noted mine");
}

// Two engines that write one file where it is take turns, so that neither cuts the other's text short.
TEST(Files, AWriteInPlaceWaitsUntilAnotherIsDone) {
    const TempDir dir;
    dir.Write("config.cfg", OLD);
    const std::string path = dir.Path("config.cfg");
    fs::create_hard_link(path, dir.Path("backup.cfg"));
    const int other = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(other); // its lock belongs to the parent alone
        alarm(10);
        _exit(Sys_ReplaceFile(path, AsBytes("new")) ? 0 : 1);
    }
    for (const double deadline = Sys_Seconds() + 0.5; Sys_Seconds() < deadline && ReadFile(path) == OLD;)
        Sys_Nap();
    EXPECT_EQ(ReadFile(path), OLD) << "written while another was at work";
    close(other);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile(dir.Path("backup.cfg")), "new");
}

// Only root can make the file of another user.
TEST(Files, AReplacementKeepsTheOwnerOfTheFile) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    const TempDir dir;
    fs::permissions(dir.Path(), fs::perms(0755));
    dir.Write("theirs/config.cfg", OLD);
    dir.Write("shared/config.cfg", OLD);
    ASSERT_EQ(chown(dir.Path("theirs/config.cfg").c_str(), NOBODY, NOBODY), 0);
    fs::permissions(dir.Path("theirs/config.cfg"), fs::perms(0640));
    fs::permissions(dir.Path("shared"), fs::perms(0777));
    fs::permissions(dir.Path("shared/config.cfg"), fs::perms(0666));

    // Root may give the new file the old one's owner; nobody may not, and writes root's file where it is.
    EXPECT_EQ(Replace(dir.Path("theirs/config.cfg"), "new"), "replaced\n");
    EXPECT_EQ(AsAnOrdinaryUser([&] { return Replace(dir.Path("shared/config.cfg"), "new"); }), "replaced\n");
    EXPECT_EQ(Describe(dir, true), "shared 777 0:0\n"
                                   "shared/config.cfg 666 0:0 new\n"
                                   "theirs 755 0:0\n"
                                   "theirs/config.cfg 640 65534:65534 new\n");
}

// On a full disk, nobody's write of root's file, which nobody may write but not replace, still fits a text no longer
// than the old one; a longer text finds no room and leaves the file as it was, its set-ID bits too.
TEST(Files, OnAFullDiskAWriteInPlaceTakesNoNewRoom) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    constexpr const char* NO_DISK = "no small disk could be mounted";
    const std::string longer(3 * 4096, 'x'); // more pages than the old text has
    const struct {
        const char* what;
        fs::perms mode;
        bool second_name;
        std::string text, after;
    } cases[] = {
        {"a shorter text", fs::perms(0666), false, "new", "replaced\nconfig.cfg 666 0:0 new\n"},
        {"a longer text", fs::perms(06666), true, longer,
         "kept\nbackup.cfg 6666 0:0 2 names old text\nconfig.cfg 6666 0:0 2 names old text\n"},
    };
    for (const auto& [what, mode, second_name, text, after] : cases) {
        const TempDir dir;
        const auto fill_a_small_disk = [&] {
            constexpr const char* SIZE = "size=64k,mode=0777";
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount("zelvo", dir.Path().c_str(), "tmpfs", 0, SIZE) != 0)
                throw std::runtime_error(NO_DISK);
            dir.Write("config.cfg", "old text");
            fs::permissions(dir.Path("config.cfg"), mode);
            if (second_name)
                fs::create_hard_link(dir.Path("config.cfg"), dir.Path("backup.cfg"));
            const int filler = open(dir.Path("filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            const std::string page(4096, 'f');
            while (write(filler, page.data(), page.size()) > 0) {
            }
            close(filler);
        };
        const std::string said = AsAnOrdinaryUser(
            [&] {
                std::string result = Replace(dir.Path("config.cfg"), text);
                fs::remove(dir.Path("filler"));
                return result + Describe(dir, true);
            },
            fill_a_small_disk);
        if (said == NO_DISK)
            GTEST_SKIP() << said;
        EXPECT_EQ(said, after) << what;
    }
}

// The calls of a replacement that change what is on the disk or who holds a lock on it. A kill anywhere between two of
// them leaves what a kill just before the second leaves.
constexpr const char* STEPS[] = {"flock",  "fallocate", "pwrite64", "ftruncate", "fsetxattr",
                                 "fchmod", "fsync",     "linkat",   "rename",    "unlink"};
constexpr int KILLED = 128 + SIGKILL;

// Gives the folder and all it holds to nobody, who runs replace_file when the test runs as root.
void GiveToAnOrdinaryUser(const TempDir& dir) {
    if (geteuid() != 0)
        return;
    chown(dir.Path().c_str(), NOBODY, NOBODY);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir.Path()))
        lchown(entry.path().c_str(), NOBODY, NOBODY);
}

// Runs replace_file as an ordinary user, under strace when it is given switches. Returns its exit status: 0 when it
// replaced the file, 1 when it kept it, or that of a kill.
int ReplaceInAnotherProcess(const std::string& path, std::string_view text, const std::vector<std::string>& strace) {
    std::vector<std::string> command;
    if (geteuid() == 0)
        command = {"setpriv", "--reuid=" + std::to_string(NOBODY), "--regid=" + std::to_string(NOBODY),
                   "--clear-groups"};
    if (!strace.empty()) {
        command.insert(command.end(), {"strace", "-f", "-qq", "-o", "/dev/null"});
        command.insert(command.end(), strace.begin(), strace.end());
    }
    command.insert(command.end(), {BuildPath("replace_file"), path});
    ChildProcess replacer(command, {"ASAN_OPTIONS=detect_leaks=0"}); // the leak check cannot run under strace
    replacer.Send(text);
    replacer.CloseInput();
    const std::optional<int> status = replacer.WaitForExit();
    if (!status) {
        replacer.KillItsChildren();
        throw std::runtime_error("replace_file did not end:\n" + replacer.Output());
    }
    // strace exits with 1 too when it cannot trace, and then replace_file has said nothing.
    const std::string& said = replacer.Output();
    const bool replaced = said.ends_with("replaced\n"), kept = said.ends_with("kept\n");
    if (*status == 0 ? !replaced : *status == 1 ? !kept : *status != KILLED || replaced || kept)
        throw std::runtime_error((strace.empty() ? "replace_file did not run" : "strace could not run replace_file") +
                                 std::string(", and said:\n") + said);
    return *status;
}

// What a kill left: "old" or "new" whole, with " and blanks" when blanks follow it, or "neither".
std::string Shape(const std::string& left, const std::string& old, const std::string& text) {
    const std::string kept = left.substr(0, left.find_last_not_of(' ') + 1);
    const std::string blanks = kept.size() < left.size() ? " and blanks" : "";
    return kept == old ? "old" + blanks : kept == text ? "new" + blanks : "neither";
}

std::set<std::string> Split(std::string_view text, char separator) {
    std::set<std::string> words;
    for (size_t start = 0, end = 0; start < text.size(); start = end + 1) {
        end = std::min(text.find(separator, start), text.size());
        words.emplace(text.substr(start, end - start));
    }
    return words;
}

std::string Lines(char letter, int count) {
    std::string text;
    for (int line = 0; line < count; line++)
        text += "set " + std::string(1, letter) + std::to_string(line) + " \"" + std::string(40, letter) + "\"\n";
    return text;
}

// A leftover of the earlier naming, of a process that is gone, written long enough ago to be taken.
void PlantEarlierLeftover(const TempDir& dir, const std::string& name) {
    dir.Write(name, "left over");
    fs::last_write_time(dir.Path(name), fs::file_time_type::clock::now() - std::chrono::minutes(2));
}

constexpr const char* EARLIER_LEFTOVER = "config.cfg.2147483647.tmp"; // above the highest process id there can be

// A kill at any step leaves the old text or the new one whole, with at most blanks after it; the next replacement
// leaves nothing of the killed one behind, nor a leftover of an earlier one. A file renamed over the old one keeps even
// its set-ID bits through a kill, which a write in place clears as soon as it begins.
TEST(Files, AKillAtAnyStepOfAReplacementLosesNeitherTextAndLeavesNothingBehind) {
    const std::string few = Lines('a', 3), many = Lines('b', 200), next = "next";
    const std::string in_place = "backup.cfg 640 2 names next\nconfig.cfg 640 2 names next\n";
    const struct {
        const char* what;
        bool second_name; // so that the file is written in place
        const std::string &old, &text;
        std::string after;     // the folder once the next replacement is done
        std::string forced;    // a failure injected into every call of its kind
        std::string killed_at; // the steps at which a kill came
        std::string left;      // what those kills left
    } cases[] = {
        {"a longer text written in place", true, few, many, in_place, "", "flock fallocate pwrite64 fsync unlink",
         "old,new"},
        {"a shorter text written in place", true, many, few, in_place, "", "flock pwrite64 ftruncate fsync unlink",
         "old,new and blanks,new"},
        {"a longer text written in place where no room can be taken ahead", true, few, many, in_place,
         "fallocate:error=EOPNOTSUPP", "flock fallocate pwrite64 fsync unlink", "old,old and blanks,new"},
        {"a new file renamed over the old", false, few, many, "config.cfg 6751 next\n", "",
         "flock fsetxattr pwrite64 fchmod fsync linkat rename unlink", "old"},
        {"a new file that cannot be linked, named anew and renamed over the old", false, few, many,
         "config.cfg 6751 next\n", "linkat:error=EPERM", "flock fsetxattr pwrite64 fchmod fsync linkat rename unlink",
         "old"},
        {"a new file named from its start, where there are no nameless ones", false, few, many,
         "config.cfg 6751 next\n", "access:error=ENOENT", "flock fsetxattr pwrite64 fchmod fsync rename unlink", "old"},
    };
    std::set<std::string> all_killed_at;
    for (const auto& [what, second_name, old, text, after, forced, expected_killed_at, expected_left] : cases) {
        std::set<std::string> killed_at, left_shapes, expected = Split(expected_killed_at, ' ');
        const std::string forced_call = forced.substr(0, forced.find(':'));
        for (const std::string step : STEPS)
            for (int call = 1;; call++) {
                const TempDir dir;
                dir.Write("config.cfg", old);
                const std::string path = dir.Path("config.cfg");
                if (second_name)
                    fs::create_hard_link(path, dir.Path("backup.cfg"));
                // So that the new file is given an attribute, and the sweep has something to remove.
                if (setxattr(path.c_str(), "user.zelvo.note", "mine", 4, 0) != 0)
                    expected.erase("fsetxattr");
                PlantEarlierLeftover(dir, EARLIER_LEFTOVER);
                GiveToAnOrdinaryUser(dir);
                fs::permissions(path, fs::perms(second_name ? 0640 : 06751));
                std::vector<std::string> strace = {"-e", "trace=" + step, "-e",
                                                   "inject=" + step + ":signal=KILL:when=" + std::to_string(call)};
                if (!forced.empty() && step != forced_call) {
                    strace[1] += "," + forced_call;
                    strace.insert(strace.end(), {"-e", "inject=" + forced});
                }
                if (ReplaceInAnotherProcess(path, text, strace) != KILLED)
                    break;
                killed_at.insert(step);
                const std::string left = dir.Read("config.cfg"), shape = Shape(left, old, text);
                left_shapes.insert(shape);
                EXPECT_NE(shape, "neither") << what << ", killed before call " << call << " of " << step << ": "
                                            << left.size() << " bytes, ending in\n"
                                            << left.substr(left.size() - std::min<size_t>(left.size(), 100));
                EXPECT_EQ(ReplaceInAnotherProcess(path, next, {}), 0) << what;
                EXPECT_EQ(Describe(dir), after) << what << ", killed before call " << call << " of " << step;
            }
        EXPECT_EQ(killed_at, expected) << what << " was not killed at the steps of its path";
        EXPECT_EQ(left_shapes, Split(expected_left, ',')) << what << " was not killed at the moments of its path";
        all_killed_at.insert(killed_at.begin(), killed_at.end());
    }
    EXPECT_EQ(all_killed_at, std::set<std::string>(std::begin(STEPS), std::end(STEPS))) << "a step never fired";
}

// Without a kill, the set-ID bits are kept too.
TEST(Files, AReplacementKeepsTheSetIdBits) {
    for (const bool second_name : {false, true}) {
        const TempDir dir;
        dir.Write("config.cfg", OLD);
        const std::string path = dir.Path("config.cfg");
        if (second_name)
            fs::create_hard_link(path, dir.Path("backup.cfg"));
        GiveToAnOrdinaryUser(dir);
        fs::permissions(path, fs::perms(06751));
        EXPECT_EQ(ReplaceInAnotherProcess(path, "new", {}), 0);
        EXPECT_EQ(Describe(dir),
                  second_name ? "backup.cfg 6751 2 names new\nconfig.cfg 6751 2 names new\n" : "config.cfg 6751 new\n");
    }
}

// A second engine may replace the file while the first is still at work: the first one's new file is its own until it
// takes the file's place.
TEST(Files, AReplacementLeavesTheNewFileOfAnotherAlone) {
    const TempDir dir;
    dir.Write("config.cfg", OLD);
    const std::string path = dir.Path("config.cfg");
    GiveToAnOrdinaryUser(dir);
    const auto temporary = [&]() -> std::optional<fs::path> {
        for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path()))
            if (entry.path().extension() == ".tmp")
                return entry.path();
        return std::nullopt;
    };
    std::optional<int> first;
    std::thread slow([&] {
        first = ReplaceInAnotherProcess(path, "first", {"-e", "inject=rename:delay_enter=1500000"});
    });
    std::optional<fs::path> waiting;
    for (const double deadline = Sys_Seconds() + 10; !waiting && Sys_Seconds() < deadline; Sys_Nap())
        waiting = temporary();
    struct stat status {};
    const bool seen = waiting && stat(waiting->c_str(), &status) == 0;
    EXPECT_EQ(ReplaceInAnotherProcess(path, "second", {}), 0);
    slow.join();
    ASSERT_TRUE(seen) << "the first replacement made no temporary file";
    EXPECT_EQ(first, 0);
    EXPECT_EQ(Describe(dir), "config.cfg 644 first\n");
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, status.st_ino) << "the first replacement did not put its own file in place";
}

// The next replacement removes what killed ones left, of this version and the earlier one, and nothing that merely
// looks like it: a player's files of a name a little different, or an earlier version's file that may still be at work.
TEST(Files, AReplacementRemovesTheLeftoversOfItsFileAndNothingElse) {
    const TempDir dir;
    dir.Write("config.cfg", OLD);
    const std::string path = dir.Path("config.cfg");
    GiveToAnOrdinaryUser(dir);
    // A file named from its start that cannot be locked is not left behind when another is made in its place.
    EXPECT_EQ(ReplaceInAnotherProcess(path, "new",
                                      {"-e", "trace=access,flock", "-e", "inject=access:error=ENOENT", "-e",
                                       "inject=flock:error=ENOLCK:when=1"}),
              0);
    EXPECT_EQ(Describe(dir), "config.cfg 644 new\n");

    ASSERT_EQ(ReplaceInAnotherProcess(path, "newer", {"-e", "trace=rename", "-e", "inject=rename:signal=KILL"}),
              KILLED);
    std::string leftover;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path()))
        if (entry.path().extension() == ".tmp")
            leftover = entry.path().filename();
    ASSERT_FALSE(leftover.empty()) << "the killed replacement left nothing";
    std::string other_hash = leftover;
    other_hash[1] = other_hash[1] == '0' ? '1' : '0';
    const std::string live = "config.cfg." + std::to_string(getpid()) + ".tmp";
    const struct {
        std::string name;
        bool aged; // written two minutes ago
        bool stays;
    } files[] = {
        {leftover, false, false},
        {leftover.substr(0, leftover.size() - 4) + "0.tmp", false, true},
        {other_hash, false, true},
        {EARLIER_LEFTOVER, true, false},
        {"config.cfg.2147483646.tmp", false, true}, // written just now
        {live, true, true},
        {"config.cfg.12x.tmp", true, true},
        {"other.cfg.2147483647.tmp", true, true},
    };
    for (const auto& [name, aged, stays] : files)
        if (name != leftover)
            aged ? PlantEarlierLeftover(dir, name) : dir.Write(name, "mine");
    GiveToAnOrdinaryUser(dir);
    EXPECT_EQ(ReplaceInAnotherProcess(path, "newest", {}), 0);
    EXPECT_EQ(dir.Read("config.cfg"), "newest");
    for (const auto& [name, aged, stays] : files)
        EXPECT_EQ(dir.Has(name), stays) << name;
}

// A temporary name as long as the target's own would make names that the file system takes too long to save.
TEST(Files, AnyNameThatTheFileSystemTakesCanBeReplaced) {
    const TempDir dir;
    for (const size_t length : {247, 255}) {
        const std::string path = dir.Path(std::string(length, 's'));
        EXPECT_EQ(Replace(path, "new"), "replaced\n") << "a new file of " << length;
        EXPECT_EQ(Replace(path, "newer"), "replaced\n") << "an old file of " << length;
        EXPECT_EQ(ReadFile(path), "newer");
    }
    EXPECT_EQ(Replace(dir.Path(std::string(256, 'l')), "new"), "kept\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

} // namespace

// Replacing a file whole, keeping what the player set on it.
#include "platform/replace.h"

#include "platform/descriptor.h"
#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr mode_t FILE_PERMISSIONS = 0666;
constexpr mode_t PRIVATE_PERMISSIONS = 0600;
constexpr mode_t ALL_PERMISSIONS = 07777;

// As many links in a row as the system itself follows.
constexpr int MAX_LINKS_FOLLOWED = 40;

// The path of the file that a chain of symbolic links leads to, which need not exist; the path itself when it is no
// link. Nothing when the chain is too long to be anything but a circle.
std::optional<std::string> LinkedPath(std::string path) {
    for (int followed = 0; followed < MAX_LINKS_FOLLOWED; followed++) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<size_t>(length) >= target.size())
            return std::nullopt;
        target.resize(static_cast<size_t>(length));
        const size_t slash = path.rfind('/');
        path = target.starts_with('/') || slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
    }
    return std::nullopt;
}

// The file that a replacement takes the place of, open for writing.
struct Existing {
    Descriptor file;
    struct stat status {};
    bool readable = true;

    // Nothing when the file may not be written, or is no regular file.
    static std::optional<Existing> Open(const std::string& path) {
        constexpr int FLAGS = O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;
        Existing existing;
        existing.file = Descriptor(open(path.c_str(), O_RDWR | FLAGS));
        if (existing.file.Get() < 0 && errno == EACCES) {
            existing.readable = false;
            existing.file = Descriptor(open(path.c_str(), O_WRONLY | FLAGS));
        }
        if (existing.file.Get() < 0 || fstat(existing.file.Get(), &existing.status) != 0 ||
            !S_ISREG(existing.status.st_mode))
            return std::nullopt;
        return existing;
    }
};

// A file's extended attributes by name, access lists among them; an empty set where the file system keeps none.
std::optional<std::map<std::string, std::string>> Attributes(int descriptor) {
    std::map<std::string, std::string> attributes;
    const ssize_t size = flistxattr(descriptor, nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP ? std::optional(attributes) : std::nullopt;
    std::string names(static_cast<size_t>(size), '\0');
    if (flistxattr(descriptor, names.data(), names.size()) != size)
        return std::nullopt;
    for (size_t start = 0; start < names.size(); start = names.find('\0', start) + 1) {
        const char* name = &names[start];
        const ssize_t length = fgetxattr(descriptor, name, nullptr, 0);
        if (length < 0)
            return std::nullopt;
        std::string& value = attributes[name];
        value.resize(static_cast<size_t>(length));
        if (fgetxattr(descriptor, name, value.data(), value.size()) != length)
            return std::nullopt;
    }
    return attributes;
}

// Gives `to` the extended attributes of `from` and no others, touching only those that differ.
bool CopyAttributes(int from, int to) {
    const auto wanted = Attributes(from), present = Attributes(to);
    if (!wanted || !present)
        return false;
    for (const auto& [name, value] : *present)
        if (!wanted->contains(name) && fremovexattr(to, name.c_str()) != 0)
            return false;
    for (const auto& [name, value] : *wanted)
        if (const auto found = present->find(name); found == present->end() || found->second != value)
            if (fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0)
                return false;
    return true;
}

// Gives a new file, before its text, the owner and group and extended attributes of the one it replaces, so that a
// refusal is known before anything is written: on a full disk the file may then still be written where it is. The new
// file is private until it has its mode. False when the process may not give it any of them.
bool TakeOwner(int file, const Existing& existing) {
    const struct stat& old = existing.status;
    struct stat status {};
    if (fstat(file, &status) != 0)
        return false;
    if ((status.st_uid != old.st_uid || status.st_gid != old.st_gid) && fchown(file, old.st_uid, old.st_gid) != 0)
        return false;
    return CopyAttributes(existing.file.Get(), file);
}

// After the text, which clears the set-ID bits and any capabilities, gives those back and then the old file's mode.
bool TakeMode(int file, const Existing& existing) {
    return CopyAttributes(existing.file.Get(), file) && fchmod(file, existing.status.st_mode & ALL_PERMISSIONS) == 0;
}

// The mode that a write of the file itself may have changed, as a write clears the set-ID bits, is given back where the
// process may give it.
void KeepMode(int file, const Existing& existing) {
    const mode_t mode = existing.status.st_mode & ALL_PERMISSIONS;
    if (struct stat status{}; fstat(file, &status) == 0 && (status.st_mode & ALL_PERMISSIONS) != mode)
        (void)fchmod(file, mode);
}

// A file's name, and the folder that holds it.
struct Place {
    std::string folder, name;

    explicit Place(const std::string& path) {
        const size_t slash = path.rfind('/');
        folder = slash == std::string::npos ? "." : path.substr(0, std::max<size_t>(slash, 1));
        name = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    std::string Path(const std::string& entry) const { return folder + "/" + entry; }
};

// A new file is written under a temporary name: a dot, a hash of the target's name, "-", a random number and ".tmp".
// Its length is the same for every target and every process, so that any name the file system takes can be replaced,
// and its start tells the leftovers of one target from everything else in the folder.
constexpr size_t HEX_DIGITS = 16;
constexpr std::string_view TEMPORARY_END = ".tmp";
constexpr size_t TEMPORARY_LENGTH = 1 + HEX_DIGITS + 1 + HEX_DIGITS + TEMPORARY_END.size();

std::string Hex(uint64_t value) {
    char digits[HEX_DIGITS + 1];
    snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
    return digits;
}

// A 64-bit FNV-1a hash, which needs to be the same only from one run to the next.
uint64_t NameHash(std::string_view name) {
    constexpr uint64_t OFFSET = 0xcbf29ce484222325, PRIME = 0x100000001b3;
    uint64_t hash = OFFSET;
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * PRIME;
    return hash;
}

std::string TemporaryStart(const Place& target) {
    return "." + Hex(NameHash(target.name)) + "-";
}

std::string TemporaryName(const Place& target) {
    uint64_t random = 0;
    if (getrandom(&random, sizeof random, 0) != sizeof random)
        random = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                 (static_cast<uint64_t>(getpid()) << 32);
    return TemporaryStart(target) + Hex(random) + std::string(TEMPORARY_END);
}

// A writer holds a lock on its new file until it has the target's name: from before the file has a name where it is
// made nameless, else from just after it is made, and such a writer makes another file if its first lost its name
// before the lock. So one that can be locked is a leftover of a process that ended early. It is removed only if its
// name still leads to it, and, for a name of the earlier kind, only if it has lain unwritten for a while.
void RemoveIfLeftOver(const std::string& path, bool unlocked_kind) {
    constexpr auto UNLOCKED_KIND_AGE = std::chrono::minutes(1);
    constexpr int FLAGS = O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;
    // Where locks are kept as byte ranges, as over the network, only a file open for writing can be locked.
    Descriptor file(open(path.c_str(), O_WRONLY | FLAGS));
    if (file.Get() < 0 && errno == EACCES)
        file = Descriptor(open(path.c_str(), O_RDONLY | FLAGS));
    struct stat opened {
    }, named{};
    if (file.Get() < 0 || flock(file.Get(), LOCK_EX | LOCK_NB) != 0 || fstat(file.Get(), &opened) != 0 ||
        !S_ISREG(opened.st_mode) || lstat(path.c_str(), &named) != 0)
        return;
    const auto written =
        std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(opened.st_mtim.tv_sec) + std::chrono::nanoseconds(opened.st_mtim.tv_nsec)));
    if (unlocked_kind && std::chrono::system_clock::now() - written < UNLOCKED_KIND_AGE)
        return;
    if (named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
        unlink(path.c_str());
}

// Earlier versions named a new file after its target, ".", the id of their process and ".tmp", and took no lock on it:
// such a file is a leftover only when no process of that id is left.
bool IsLeftOverOfTheUnlockedKind(const Place& target, std::string_view name) {
    const size_t start = target.name.size() + 1;
    if (name.size() <= start + TEMPORARY_END.size() || !name.starts_with(target.name + ".") ||
        !name.ends_with(TEMPORARY_END))
        return false;
    const std::string_view digits = name.substr(start, name.size() - start - TEMPORARY_END.size());
    pid_t process = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), process);
    return std::isdigit(static_cast<unsigned char>(digits[0])) && error == std::errc() &&
           end == digits.data() + digits.size() && process > 0 && kill(process, 0) != 0 && errno == ESRCH;
}

// Removes what earlier replacements of the target left behind when they were killed before their end.
void SweepLeftovers(const Place& target) {
    const std::string start = TemporaryStart(target);
    std::vector<std::pair<std::string, bool>> leftovers; // and whether each is of the unlocked kind
    if (DIR* directory = opendir(target.folder.c_str())) {
        while (const dirent* entry = readdir(directory))
            if (const std::string_view name = entry->d_name;
                name.size() == TEMPORARY_LENGTH && name.starts_with(start) && name.ends_with(TEMPORARY_END))
                leftovers.emplace_back(name, false);
            else if (IsLeftOverOfTheUnlockedKind(target, name))
                leftovers.emplace_back(name, true);
        closedir(directory);
    }
    for (const auto& [name, unlocked_kind] : leftovers)
        RemoveIfLeftOver(target.Path(name), unlocked_kind);
}

enum class Replacement {
    Done,
    Failed,  // the text could not be written out, as on a full disk
    Refused, // no new file like the old one could take its place
};

// A new file in the target's folder, locked. Where the file system allows it has no name until its text is whole, so
// that a kill leaves nothing behind; else it has a temporary name from the start.
struct NewFile {
    Descriptor file;
    std::string temporary; // its path, once it has a name

    static std::optional<NewFile> Create(const Place& target, mode_t mode) {
        NewFile made;
        // A nameless file is given its name through its entry in /proc, which an ordinary user may link.
        if (access("/proc/self/fd", X_OK) == 0)
            made.file = Descriptor(open(target.folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (made.file.Get() >= 0)
            return flock(made.file.Get(), LOCK_EX) == 0 ? std::optional(std::move(made)) : std::nullopt;
        return Named(target, mode);
    }

    // A new file with a temporary name from its start. A sweep may take it between its making and its locking, and
    // then it has no name: another is made.
    static std::optional<NewFile> Named(const Place& target, mode_t mode) {
        constexpr int TRIES = 3;
        constexpr int FLAGS = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
        NewFile made;
        for (int tries = 0; tries < TRIES; tries++) {
            const std::string path = target.Path(TemporaryName(target));
            made.file = Descriptor(open(path.c_str(), FLAGS, mode));
            if (made.file.Get() < 0) {
                if (errno != EEXIST) // else the name is another's
                    break;
                continue;
            }
            made.temporary = path;
            struct stat status {};
            const bool locked = flock(made.file.Get(), LOCK_EX) == 0;
            if (locked && fstat(made.file.Get(), &status) == 0 && status.st_nlink > 0)
                return made;
            if (locked) // a sweep took its name, which may be another's by now
                made.temporary.clear();
            else
                made.Remove();
        }
        return std::nullopt;
    }

    // Gives a nameless file its temporary name. On a failure errno says why.
    bool Name(const Place& target) {
        if (!temporary.empty())
            return true;
        const std::string path = target.Path(TemporaryName(target));
        const std::string link = "/proc/self/fd/" + std::to_string(file.Get());
        if (linkat(AT_FDCWD, link.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0)
            return false;
        temporary = path;
        return true;
    }

    // Writes the text and gives the file what the old one has. Whatever may be refused is done before the text.
    Replacement Write(std::span<const uint8_t> contents, const Existing* existing) const {
        const int descriptor = file.Get();
        if (existing && !TakeOwner(descriptor, *existing))
            return Replacement::Refused;
        if (!WriteAt(descriptor, 0, contents))
            return Replacement::Failed;
        if (existing && !TakeMode(descriptor, *existing))
            return Replacement::Refused;
        return fsync(descriptor) == 0 ? Replacement::Done : Replacement::Failed;
    }

    void Remove() {
        if (!temporary.empty())
            unlink(std::exchange(temporary, std::string()).c_str());
    }

    NewFile() = default;
    NewFile(NewFile&& other) noexcept
        : file(std::move(other.file)), temporary(std::exchange(other.temporary, std::string())) {}
    NewFile& operator=(NewFile&& other) noexcept {
        Remove();
        file = std::move(other.file);
        temporary = std::exchange(other.temporary, std::string());
        return *this;
    }
    ~NewFile() { Remove(); }
};

// Writes a new file beside the target and renames it over the target, which is whole or not at all even after a crash.
Replacement ReplaceByRename(const Place& target, std::span<const uint8_t> contents, const Existing* existing) {
    // Until it has the old file's owner and mode, the new one is private.
    const mode_t mode = existing ? PRIVATE_PERMISSIONS : FILE_PERMISSIONS;
    std::optional<NewFile> made = NewFile::Create(target, mode);
    if (!made)
        return Replacement::Refused;
    if (const Replacement written = made->Write(contents, existing); written != Replacement::Done)
        return written;
    if (!made->Name(target)) {
        // A file system that will not link a nameless file may still take a named one; a full one would not.
        if (errno == ENOSPC || errno == EDQUOT || !(made = NewFile::Named(target, mode)))
            return Replacement::Refused;
        if (const Replacement written = made->Write(contents, existing); written != Replacement::Done)
            return written;
    }
    if (rename(made->temporary.c_str(), target.Path(target.name).c_str()) != 0)
        return Replacement::Refused;
    made->temporary.clear(); // it is the target now
    return Replacement::Done;
}

// Two engines that quit at the same moment may both write a file in place, and the shorter text would cut the longer
// one short: a lock makes them take turns, and ends with the descriptor. A lock that some other program never lets go
// must not hold the engine at its exit, so after a while, or where no lock can be had, the write goes on.
void TakeTurn(int file) {
    constexpr auto PAUSE = std::chrono::milliseconds(10);
    constexpr int TRIES = 500; // five seconds
    for (int tries = 0; tries < TRIES && flock(file, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK; tries++)
        std::this_thread::sleep_for(PAUSE);
}

// What follows a shorter text until the file is cut after it: scripts and saved games skip blanks, so a kill before the
// cut leaves nothing of the old text that would run.
constexpr uint8_t BLANK = ' ';

// Takes the disk room that a longer text needs without making the file longer, so that a full disk is found before the
// old text is touched and a kill leaves the old text as it was. A file system that copies what is written elsewhere
// may still find itself full while the old text is overwritten, and the old text is then put back. Where the file
// system cannot take room ahead, blanks after the old text take it.
bool TakeRoom(int file, off_t old_size, off_t size) {
    if (fallocate(file, FALLOC_FL_KEEP_SIZE, 0, size) == 0)
        return true;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    const std::vector<uint8_t> blanks(static_cast<size_t>(size - old_size), BLANK);
    return WriteAt(file, old_size, blanks);
}

// Writes the new text over the old one in the file itself, for when no new file can take its place. Every step leaves
// the old text or the new one whole, followed at most by blanks: room for a longer text is taken first, and a shorter
// one is written with blanks over the rest of the old before the file is cut. On a failure what was done is undone: the
// old text is put back where it could be read, so an error leaves it whole, and a failure before anything was written
// leaves the file as it was, its time and set-ID bits too.
bool Overwrite(const Existing& existing, std::span<const uint8_t> contents) {
    const int file = existing.file.Get();
    TakeTurn(file);
    struct stat locked {};
    if (fstat(file, &locked) != 0)
        return false;
    const off_t old_size = locked.st_size, size = static_cast<off_t>(contents.size());
    std::vector<uint8_t> old_text;
    if (existing.readable) {
        old_text.resize(static_cast<size_t>(old_size));
        if (ReadAt(file, 0, old_text) != old_text.size())
            return false;
    }
    bool room_taken = false, text_begun = false, written = false;
    if (size > old_size) {
        room_taken = TakeRoom(file, old_size, size);
        text_begun = room_taken;
        written = room_taken && WriteAt(file, 0, contents);
    } else {
        std::vector<uint8_t> padded(contents.begin(), contents.end());
        padded.resize(static_cast<size_t>(old_size), BLANK);
        text_begun = true;
        written = WriteAt(file, 0, padded) && (size == old_size || ftruncate(file, size) == 0);
    }
    if (written) {
        KeepMode(file, existing);
        if (fsync(file) == 0)
            return true;
    }
    if (text_begun && existing.readable)
        (void)WriteAt(file, 0, old_text);
    // Blanks that could not all be written may have made the file longer, and room taken beyond it is given back.
    struct stat now {};
    const bool resized = fstat(file, &now) != 0 || now.st_size != old_size;
    if (resized || room_taken)
        (void)ftruncate(file, old_size);
    if (!text_begun && !resized && !room_taken)
        return false;
    KeepMode(file, existing);
    (void)fsync(file);
    return false;
}

} // namespace

bool Sys_ReplaceFile(const std::string& path, std::span<const uint8_t> contents) {
    // Renaming onto a link would put a plain file in its place, and leave the file it leads to as it was.
    const std::optional<std::string> target = LinkedPath(path);
    if (!target)
        return false;
    const Place place(*target);
    SweepLeftovers(place);
    if (!Sys_Exists(*target))
        return ReplaceByRename(place, contents, nullptr) == Replacement::Done;
    // A player makes a file read-only so that it is left alone, and only a regular file is ever written.
    std::optional<Existing> existing = Existing::Open(*target);
    if (!existing)
        return false;
    // A rename would leave the file's other names with the old text.
    if (existing->status.st_nlink == 1)
        switch (ReplaceByRename(place, contents, &*existing)) {
        case Replacement::Done: return true;
        case Replacement::Failed: return false;
        case Replacement::Refused: break;
        }
    return Overwrite(*existing, contents);
}

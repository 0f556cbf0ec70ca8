// Files and directories of the operating system.
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <map>
#include <thread>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr mode_t FILE_PERMISSIONS = 0666;
constexpr mode_t PRIVATE_PERMISSIONS = 0600;
constexpr mode_t ALL_PERMISSIONS = 07777;
constexpr mode_t DIRECTORY_PERMISSIONS = 0777;

// As many links in a row as the system itself follows.
constexpr int MAX_LINKS_FOLLOWED = 40;

int OpenFlags(File::Mode mode) {
    switch (mode) {
    case File::Mode::Write: return O_WRONLY | O_CREAT | O_TRUNC;
    case File::Mode::Append: return O_WRONLY | O_CREAT | O_APPEND;
    default: return O_RDONLY;
    }
}

bool Exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

// The spelling that a name has in a directory, if it is there.
std::optional<std::string> SpellingOnDisk(const std::string& directory, const std::string& name) {
    if (Exists(directory + "/" + name))
        return name;
    for (std::string& entry : Sys_ListDirectory(directory + "/"))
        if (strcasecmp(entry.c_str(), name.c_str()) == 0)
            return std::move(entry);
    return std::nullopt;
}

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

// Reads until `into` is full, the file ends, or reading fails; returns the count read.
size_t ReadAt(int descriptor, int64_t position, std::span<uint8_t> into) {
    size_t done = 0;
    while (done < into.size()) {
        const ssize_t count = pread(descriptor, &into[done], into.size() - done, position + static_cast<off_t>(done));
        if (count > 0)
            done += static_cast<size_t>(count);
        else if (count == 0 || errno != EINTR)
            break;
    }
    return done;
}

bool WriteAt(int descriptor, int64_t position, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t count = pwrite(descriptor, bytes.data(), bytes.size(), position);
        if (count > 0) {
            bytes = bytes.subspan(static_cast<size_t>(count));
            position += count;
        } else if (count == 0 || errno != EINTR) {
            return false;
        }
    }
    return true;
}

// A descriptor that is closed with its owner.
class Descriptor {
public:
    explicit Descriptor(int opened = -1) : value(opened) {}
    Descriptor(Descriptor&& other) noexcept : value(std::exchange(other.value, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(value, other.value);
        return *this;
    }
    ~Descriptor() {
        if (value >= 0)
            close(value);
    }

    int Get() const { return value; }

private:
    int value;
};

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

// Gives a new file what the player set on the one it replaces: owner and group, extended attributes, and mode last,
// since a change of owner clears the set-ID bits. The text is written first, since writing it clears them too. False
// when the process may not keep any of them.
bool TakeOn(int file, const Existing& existing) {
    const struct stat& old = existing.status;
    struct stat status {};
    if (fstat(file, &status) != 0)
        return false;
    if ((status.st_uid != old.st_uid || status.st_gid != old.st_gid) && fchown(file, old.st_uid, old.st_gid) != 0)
        return false;
    return CopyAttributes(existing.file.Get(), file) && fchmod(file, old.st_mode & ALL_PERMISSIONS) == 0;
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

// A new file is written under a temporary name: a dot, a hash of the target's name, a random number and ".tmp". Its
// length is the same for every target and every process, so that any name the file system takes can be replaced, and
// its start tells the leftovers of one target from everything else in the folder.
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

// A writer holds a lock on its new file from before it has its temporary name until it has the target's, so one that
// can be locked is a leftover of a process that ended early. It is removed only if its name still leads to it.
void RemoveIfLeftOver(const std::string& path) {
    constexpr int FLAGS = O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;
    Descriptor file(open(path.c_str(), O_RDONLY | FLAGS));
    if (file.Get() < 0 && errno == EACCES)
        file = Descriptor(open(path.c_str(), O_WRONLY | FLAGS));
    struct stat opened {
    }, named{};
    if (file.Get() < 0 || flock(file.Get(), LOCK_EX | LOCK_NB) != 0 || fstat(file.Get(), &opened) != 0 ||
        !S_ISREG(opened.st_mode) || lstat(path.c_str(), &named) != 0)
        return;
    if (named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
        unlink(path.c_str());
}

// Removes what earlier replacements of the target left behind when they were killed before their end.
void SweepLeftovers(const Place& target) {
    const std::string start = TemporaryStart(target);
    std::vector<std::string> leftovers;
    if (DIR* directory = opendir(target.folder.c_str())) {
        while (const dirent* entry = readdir(directory))
            if (const std::string_view name = entry->d_name;
                name.size() == TEMPORARY_LENGTH && name.starts_with(start) && name.ends_with(TEMPORARY_END))
                leftovers.emplace_back(name);
        closedir(directory);
    }
    for (const std::string& name : leftovers)
        RemoveIfLeftOver(target.Path(name));
}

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
        // A sweep may take a named file between its making and its locking, and then it has no name: make another.
        constexpr int TRIES = 3;
        constexpr int FLAGS = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
        for (int tries = 0; tries < TRIES; tries++) {
            made.temporary = target.Path(TemporaryName(target));
            made.file = Descriptor(open(made.temporary.c_str(), FLAGS, mode));
            struct stat status {};
            if (made.file.Get() < 0 && errno != EEXIST)
                break;
            if (made.file.Get() >= 0 && flock(made.file.Get(), LOCK_EX) == 0 && fstat(made.file.Get(), &status) == 0 &&
                status.st_nlink > 0)
                return made;
        }
        return std::nullopt;
    }

    // Gives a nameless file its temporary name.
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

    NewFile() = default;
    NewFile(NewFile&&) = default;
    NewFile& operator=(NewFile&&) = default;
    ~NewFile() {
        if (!temporary.empty())
            unlink(temporary.c_str());
    }
};

enum class Replacement {
    Done,
    Failed,  // the text could not be written out, as on a full disk
    Refused, // no new file like the old one could take its place
};

// Writes a new file beside the target and renames it over the target, which is whole or not at all even after a crash.
Replacement ReplaceByRename(const Place& target, std::span<const uint8_t> contents, const Existing* existing) {
    // Until it has the old file's owner and mode, the new one is private.
    std::optional<NewFile> made = NewFile::Create(target, existing ? PRIVATE_PERMISSIONS : FILE_PERMISSIONS);
    if (!made)
        return Replacement::Refused;
    const int file = made->file.Get();
    if (!WriteAt(file, 0, contents))
        return Replacement::Failed;
    if (existing && !TakeOn(file, *existing))
        return Replacement::Refused;
    if (fsync(file) != 0)
        return Replacement::Failed;
    if (!made->Name(target) || rename(made->temporary.c_str(), target.Path(target.name).c_str()) != 0)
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
// old text is touched and a kill leaves the old text as it was. Where the file system cannot, blanks after the old text
// take it.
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
// one is written with blanks over the rest of the old before the file is cut. On a failure the old text is put back
// where it could be read, so an error leaves it whole.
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
    bool written = false;
    if (size > old_size) {
        written = TakeRoom(file, old_size, size) && WriteAt(file, 0, contents);
    } else {
        std::vector<uint8_t> padded(contents.begin(), contents.end());
        padded.resize(static_cast<size_t>(old_size), BLANK);
        written = WriteAt(file, 0, padded) && (size == old_size || ftruncate(file, size) == 0);
    }
    if (written) {
        KeepMode(file, existing);
        if (fsync(file) == 0)
            return true;
    }
    if (existing.readable)
        (void)WriteAt(file, 0, old_text);
    (void)ftruncate(file, old_size); // which gives back room that was taken beyond it too
    KeepMode(file, existing);
    (void)fsync(file);
    return false;
}

} // namespace

std::optional<File> File::Open(const std::string& path, Mode mode) {
    // Without O_NONBLOCK, opening a named pipe would wait for its other end.
    File file(open(path.c_str(), OpenFlags(mode) | O_CLOEXEC | O_NONBLOCK, FILE_PERMISSIONS));
    struct stat status {};
    if (file.descriptor < 0 || fstat(file.descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return file;
}

File::File(File&& other) noexcept : descriptor(std::exchange(other.descriptor, -1)) {}

File& File::operator=(File&& other) noexcept {
    std::swap(descriptor, other.descriptor);
    return *this;
}

File::~File() {
    if (descriptor >= 0)
        close(descriptor);
}

int64_t File::Size() const {
    struct stat status {};
    return fstat(descriptor, &status) == 0 ? status.st_size : 0;
}

FileIdentity File::Identity() const {
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        return {};
    return {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

size_t File::ReadAt(int64_t position, std::span<uint8_t> into) const {
    return ::ReadAt(descriptor, position, into);
}

bool File::Write(std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t count = write(descriptor, bytes.data(), bytes.size());
        if (count > 0)
            bytes = bytes.subspan(static_cast<size_t>(count));
        else if (count == 0 || errno != EINTR)
            return false;
    }
    return true;
}

bool File::Sync() {
    return fsync(descriptor) == 0;
}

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

bool Sys_CanOpen(const std::string& path) {
    return File::Open(path, File::Mode::Read).has_value();
}

bool Sys_Exists(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

void Sys_CreateDirectory(const std::string& path) {
    mkdir(path.c_str(), DIRECTORY_PERMISSIONS);
}

std::vector<std::string> Sys_ListDirectory(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* directory = opendir(path.c_str())) {
        while (const dirent* entry = readdir(directory))
            if (const std::string_view name = entry->d_name; name != "." && name != "..")
                names.emplace_back(name);
        closedir(directory);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int order = strcasecmp(a.c_str(), b.c_str());
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

std::string Sys_MatchCase(const std::string& directory, std::string_view name) {
    if (std::string exact = directory + "/" + std::string(name); Exists(exact))
        return exact;

    std::string path = directory;
    while (!name.empty()) {
        const size_t end = std::min(name.find('/'), name.size());
        const std::optional<std::string> spelling = SpellingOnDisk(path, std::string(name.substr(0, end)));
        if (!spelling)
            return path + "/" + std::string(name);
        path += "/" + *spelling;
        name.remove_prefix(std::min(end + 1, name.size()));
    }
    return path;
}

std::optional<std::string> Sys_CurrentDirectory() {
    char path[PATH_MAX];
    if (!getcwd(path, sizeof path))
        return std::nullopt;
    return path;
}

// Files and directories of the operating system.
#include "platform/files.h"

#include "platform/descriptor.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Wraps the system's calls for files and directories. A File owns one descriptor, with -1 for
// none, and File::Open gives one out only for a regular file. Sys_MatchCase finds a path whose
// case may differ from the disk's: it goes through the name part by part with SpellingOnDisk,
// which searches the sorted result of Sys_ListDirectory. The permissions are upper limits that the
// process's umask reduces.
constexpr mode_t FILE_PERMISSIONS = 0666;
constexpr mode_t DIRECTORY_PERMISSIONS = 0777;

int OpenFlags(File::Mode mode) {
    switch (mode) {
    case File::Mode::Write: return O_WRONLY | O_CREAT | O_TRUNC;
    case File::Mode::Append: return O_WRONLY | O_CREAT | O_APPEND;
    default: return O_RDONLY;
    }
}

// This follows symbolic links, so a link whose target is gone does not count, whereas Sys_Exists
// counts it.
bool Exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

// The spelling that a name has in a directory, if it is there.
std::optional<std::string> SpellingOnDisk(const std::string& directory, const std::string& name) {
    if (Exists(directory + "/" + name))
        return name;
    // If several entries differ only in case, the first in the sorted list wins, so the choice
    // does not depend on the order in which the system lists them.
    for (std::string& entry : Sys_ListDirectory(directory + "/"))
        if (strcasecmp(entry.c_str(), name.c_str()) == 0)
            return std::move(entry);
    return std::nullopt;
}

} // namespace

std::optional<File> File::Open(const std::string& path, Mode mode) {
    // Without O_NONBLOCK, opening a named pipe would wait for its other end.
    File file(open(path.c_str(), OpenFlags(mode) | O_CLOEXEC | O_NONBLOCK, FILE_PERMISSIONS));
    struct stat status {};
    // A directory can be opened for reading, so the type has to be checked as well. On this return
    // the destructor of file closes whatever was opened.
    if (file.descriptor < 0 || fstat(file.descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return file;
}

File::File(File&& other) noexcept : descriptor(std::exchange(other.descriptor, -1)) {}

File& File::operator=(File&& other) noexcept {
    // The descriptor held before passes to the other object and is closed when that one is
    // destroyed.
    std::swap(descriptor, other.descriptor);
    return *this;
}

File::~File() {
    if (descriptor >= 0)
        close(descriptor);
}

int64_t File::Size() const {
    struct stat status {};
    // A failed query gives 0, the same as an empty file.
    return fstat(descriptor, &status) == 0 ? status.st_size : 0;
}

FileIdentity File::Identity() const {
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        return {};
    // Device and inode together tell whether two descriptors refer to the same file, whatever
    // paths they were opened by.
    return {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

size_t File::ReadAt(int64_t position, std::span<uint8_t> into) const {
    // The leading colons are needed because the member's name hides the free function.
    return ::ReadAt(descriptor, position, into);
}

bool File::Write(std::span<const uint8_t> bytes) {
    // Writes at the descriptor's current position and goes on after short or interrupted writes.
    // When this fails, some of the bytes may already be in the file.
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

bool Sys_CanOpen(const std::string& path) {
    return File::Open(path, File::Mode::Read).has_value();
}

bool Sys_Exists(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

void Sys_CreateDirectory(const std::string& path) {
    // The result is ignored, so a directory that already exists is no problem, and a failure goes
    // unreported. Missing parents are not created.
    mkdir(path.c_str(), DIRECTORY_PERMISSIONS);
}

std::vector<std::string> Sys_ListDirectory(const std::string& path) {
    std::vector<std::string> names;
    // A directory that cannot be opened gives an empty list, the same as an empty one.
    if (DIR* directory = opendir(path.c_str())) {
        while (const dirent* entry = readdir(directory))
            if (const std::string_view name = entry->d_name; name != "." && name != "..")
                names.emplace_back(name);
        closedir(directory);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int order = strcasecmp(a.c_str(), b.c_str());
        // Names that differ only in case are put in byte order, "README" before "readme", so the
        // result is the same each time.
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

std::string Sys_MatchCase(const std::string& directory, std::string_view name) {
    // An exact match is tried first, which spares listing directories in the usual case.
    if (std::string exact = directory + "/" + std::string(name); Exists(exact))
        return exact;

    std::string path = directory;
    while (!name.empty()) {
        // Without a further slash find returns npos, and the minimum turns that into the rest of
        // the name. The same guard below keeps the last step from removing more than is left.
        const size_t end = std::min(name.find('/'), name.size());
        const std::optional<std::string> spelling = SpellingOnDisk(path, std::string(name.substr(0, end)));
        // From the first part that is not found, the rest is added as it was given. If only "maps"
        // exists, "Maps/New.txt" gives "maps/New.txt" under the directory.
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

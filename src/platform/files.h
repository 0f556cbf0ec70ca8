// Files and directories of the operating system, by their full paths. Names from outside go through core/files/paths.h
// first.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Which file of the disk a file is, however many names lead to it.
struct FileIdentity {
    uint64_t device = 0, inode = 0;

    auto operator<=>(const FileIdentity&) const = default;
};

// An open regular file. Nothing is buffered: what Write accepted survives the end of the process.
class File {
public:
    enum class Mode { Read, Write, Append }; // Write empties the file; Write and Append create it

    static std::optional<File> Open(const std::string& path, Mode mode);

    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    ~File();

    int64_t Size() const;
    FileIdentity Identity() const;

    // Returns the number of bytes read, which is short only at the end of the file or on an error.
    size_t ReadAt(int64_t position, std::span<uint8_t> into) const;

    // False unless every byte was written.
    [[nodiscard]] bool Write(std::span<const uint8_t> bytes);

    // Waits until what was written is on the disk.
    [[nodiscard]] bool Sync();

private:
    explicit File(int opened) : descriptor(opened) {}

    int descriptor;
};

// True when the path names a regular file that can be read.
bool Sys_CanOpen(const std::string& path);

// True when anything is at the path, even a link that leads nowhere.
bool Sys_Exists(const std::string& path);

// An existing directory is no error.
void Sys_CreateDirectory(const std::string& path);

// The files and directories in a directory, in name order without regard to case; "." and ".." are left out.
std::vector<std::string> Sys_ListDirectory(const std::string& path);

// `directory`/`name`, with every component of `name` that exists in any case spelled as it is on disk.
std::string Sys_MatchCase(const std::string& directory, std::string_view name);

std::optional<std::string> Sys_CurrentDirectory();

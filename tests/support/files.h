// Files for tests: a folder that cleans up after itself, whole-file reading and writing, and what the build made.
#pragma once

#include "core/bytes.h"

#include <string>

// Creates the folders on the way; throws when it cannot write.
void WriteFile(const std::string& path, ByteSpan contents);

// Throws when the file cannot be read.
std::string ReadFile(const std::string& path);

bool FileExists(const std::string& path);

// The path of something in the build folder, such as "zelvo" or "game".
std::string BuildPath(std::string_view name);

// A new, empty folder that is removed with all it holds.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path; }
    std::string Path(std::string_view name) const { return path + "/" + std::string(name); }

    void Write(std::string_view name, ByteSpan contents) const { WriteFile(Path(name), contents); }
    void Write(std::string_view name, std::string_view text) const { Write(name, AsBytes(text)); }
    std::string Read(std::string_view name) const { return ReadFile(Path(name)); }
    bool Has(std::string_view name) const { return FileExists(Path(name)); }

private:
    std::string path;
};

// Copies the sample game that the build made to the folder vq1, without the log and the pictures of its players.
void CopySampleGame(const TempDir& dir);

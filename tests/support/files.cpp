// Files for tests.
#include "support/files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

void WriteFile(const std::string& path, ByteSpan contents) {
    // Made absolute first, because a bare name such as a.txt has an empty parent path, which
    // cannot be created.
    fs::create_directories(fs::absolute(path).parent_path());
    std::ofstream file(path, std::ios::binary);
    // The flush is part of the test, since a failed write may show only when the buffer leaves the
    // process.
    if (!(file << AsText(contents) << std::flush))
        throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream contents;
    // For an empty file this sets the fail bit of contents, but str() still returns an empty
    // string, as it should.
    contents << file.rdbuf();
    return contents.str();
}

bool FileExists(const std::string& path) {
    return fs::exists(path);
}

std::string BuildPath(std::string_view name) {
    return ZELVO_BUILD_DIR "/" + std::string(name);
}

TempDir::TempDir() : path(fs::temp_directory_path() / "zelvo-XXXXXX") {
    // mkdtemp replaces the six X characters in place, so path holds the real name from here on.
    if (!mkdtemp(path.data()))
        throw std::runtime_error("cannot create " + path);
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

void CopySampleGame(const TempDir& dir) {
    std::filesystem::copy(BuildPath("game/vq1"), dir.Path("vq1"), std::filesystem::copy_options::recursive);
    for (const char* name : {"vq1/zconsole.log", "vq1/shots"})
        std::filesystem::remove_all(dir.Path(name));
}

// Pack archives.
#pragma once

#include "core/files/file_stream.h"

struct packfile {
    std::string name;
    FileStream contents;
};

// The directory of an archive, which stays open while any of its streams lives. Nothing when the file cannot be
// opened; a file that is no archive, or a damaged one, is fatal.
std::optional<std::vector<packfile>> COM_OpenPack(const std::string& path);

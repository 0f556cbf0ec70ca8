// Pack archives.
#pragma once

#include "core/bytes.h"

#include <map>
#include <string>

namespace formats {

// Contents by path. Being sorted, the same files always give the same archive.
using Files = std::map<std::string, Bytes>;

Bytes WritePack(const Files& files);

} // namespace formats

// Replacing a file whole, keeping what the player set on it. Names from outside go through core/files/paths.h first.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// Afterwards the file holds either all of `contents` or what it held before, even on a full disk, and it keeps its
// mode (set-ID bits too), owner, group, extended attributes and other names. A file that the process may not write, or
// that is no regular file, is left as it is and the call fails. A symbolic link stays as it is, and the file it leads
// to is replaced; a link that leads round in a circle is a failure. Any name that the file system takes may be written.
//
// A new file renamed into place makes this hold even after a crash or a kill. Where none can be (the folder takes no
// new files, the file has other names, or the new file could not be given what the old one has), the file is written
// where it is, one writer at a time. A kill at any step of that leaves the old text whole or the new one whole, either
// of them followed at most by blanks, except in the middle of writing the text itself, or in an error there when the
// process may not read the file, which may leave it part old and part new. Such a write clears the set-ID bits until it
// gives them back at its end, which it cannot when the process does not own the file.
//
// A new file has a temporary name of its own in the folder, ".", 16 hexadecimal digits, "-", 16 more and ".tmp", only
// between its writing and its rename, or from its start where the file system has no nameless files. Those that a
// killed process left behind are removed by the next replacement of the same file, and so are the "NAME.ID.tmp" that
// earlier versions left, once no process of that ID is left and they have lain a minute. One that a live process is
// still writing never is; where files are named from their start, one may be removed in the moment between its making
// and its lock, and its writer then makes another.
[[nodiscard]] bool Sys_ReplaceFile(const std::string& path, std::span<const uint8_t> contents);

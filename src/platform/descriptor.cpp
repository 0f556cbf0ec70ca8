// Reads and writes at a position that go on until done.
#include "platform/descriptor.h"

#include <cerrno>

// Repeats pread or pwrite from where the last one stopped, so short transfers and interruptions by
// signals do not end the work, and the descriptor's own file offset stays put. ReadAt returns a
// short count for both the end of the file and an error; when WriteAt returns false, part of the
// bytes may already be written.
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

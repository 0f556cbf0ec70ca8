// Reads one file, loose or packed: it starts and ends where that file does.
#pragma once

#include "core/bytes.h"
#include "platform/files.h"

#include <memory>

// Which bytes of which file of the disk a stream reads: streams with the same origin read the same file, whatever names
// found them.
struct FileOrigin {
    FileIdentity file;
    int64_t offset, length;

    auto operator<=>(const FileOrigin&) const = default;
};

// Streams of one pack share its open file but not their positions.
class FileStream {
public:
    FileStream(std::shared_ptr<const File> source, int64_t offset, int64_t length)
        : file(std::move(source)), start(offset), size(length) {}

    // The whole of a file of the operating system.
    static std::optional<FileStream> Open(const std::string& path);

    int64_t Size() const { return size; }
    FileOrigin Origin() const { return {file->Identity(), start, size}; }
    int64_t Remaining() const { return size - position; }

    // A position outside the file is its end.
    void Seek(int64_t offset) { position = offset >= 0 && offset <= size ? offset : size; }

    // Returns the number of bytes read.
    size_t Read(std::span<uint8_t> into);

    // Fewer than `count` bytes at the end of the file; never allocates more than the file holds.
    Bytes Read(int64_t count);

    Bytes ReadRest() { return Read(Remaining()); }

    // A stream over a run of this file; nothing when the run does not lie inside it.
    std::optional<FileStream> Section(int64_t offset, int64_t length) const;

private:
    std::shared_ptr<const File> file;
    int64_t start, size, position = 0;
};

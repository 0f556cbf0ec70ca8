// Reads one file, loose or packed.
#include "core/files/file_stream.h"

#include <algorithm>

// Gives out windows onto a shared open file, each with its own position, so sections need no
// handle of their own.
std::optional<FileStream> FileStream::Open(const std::string& path) {
    std::optional<File> opened = File::Open(path, File::Mode::Read);
    if (!opened)
        return std::nullopt;
    const int64_t length = opened->Size();
    return FileStream(std::make_shared<const File>(std::move(*opened)), 0, length);
}

size_t FileStream::Read(std::span<uint8_t> into) {
    const size_t wanted = std::min(into.size(), static_cast<size_t>(Remaining()));
    const size_t count = file->ReadAt(start + position, into.first(wanted));
    position += static_cast<int64_t>(count);
    return count;
}

Bytes FileStream::Read(int64_t count) {
    Bytes bytes(std::clamp<int64_t>(count, 0, Remaining()));
    // ReadAt may deliver less than was asked for, so the buffer shrinks to what came.
    bytes.resize(Read(bytes));
    return bytes;
}

std::optional<FileStream> FileStream::Section(int64_t offset, int64_t length) const {
    // Subtracting avoids an overflow in offset + length: with size 100, offset 90 and length 20
    // fail because 20 > 10.
    if (offset < 0 || length < 0 || offset > size || length > size - offset)
        return std::nullopt;
    return FileStream(file, start + offset, length);
}

// Writes a pack archive: a header, the files, then their directory.
#include "formats/pack.h"

#include "formats/byte_writer.h"

namespace formats {

namespace {

constexpr int HEADER_SIZE = 12;
constexpr size_t NAME_SIZE = 56;

} // namespace

Bytes WritePack(const Files& files) {
    ByteWriter contents, directory;
    for (const auto& [name, bytes] : files) {
        directory.Name(name, NAME_SIZE).I32(HEADER_SIZE + contents.Size()).I32(std::ssize(bytes));
        contents.Append(bytes);
    }
    ByteWriter out;
    out.Text("PACK").I32(HEADER_SIZE + contents.Size()).I32(directory.Size());
    return out.Append(contents.bytes).Append(directory.bytes).bytes;
}

} // namespace formats

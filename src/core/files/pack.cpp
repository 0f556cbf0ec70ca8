// Pack archives.
#include "core/files/pack.h"

#include "core/byte_reader.h"

namespace {

// Turns an archive's directory into names with open streams. The header gives the directory's
// offset and length, and an entry gives the same for one file. Both kinds of range go through
// Section, so one that does not fit is fatal before the list is returned.
constexpr int HEADER_SIZE = 12;
constexpr int ENTRY_SIZE = 64;
constexpr int NAME_SIZE = 56;
constexpr int MAX_FILES = 2048;

} // namespace

std::optional<std::vector<packfile>> COM_OpenPack(const std::string& path) {
    std::optional<FileStream> archive = FileStream::Open(path);
    if (!archive)
        return std::nullopt;

    const Bytes header_bytes = archive->Read(HEADER_SIZE);
    ByteReader header(header_bytes);
    if (header.Size() < HEADER_SIZE || header.Name(4) != "PACK")
        Sys_Fatal("%s is not a packfile", path.c_str());
    // Declarators run left to right, so the offset is read before the length.
    const int offset = header.I32(), length = header.I32();
    if (length / ENTRY_SIZE > MAX_FILES)
        Sys_Fatal("%s has %i files", path.c_str(), length / ENTRY_SIZE);
    std::optional<FileStream> directory = archive->Section(offset, length);
    if (!directory)
        Sys_Fatal("%s is damaged: its directory lies outside the file", path.c_str());

    std::vector<packfile> files;
    const Bytes entry_bytes = directory->ReadRest();
    // A tail shorter than an entry is ignored: 130 bytes hold two entries.
    for (ByteReader entries(entry_bytes); entries.Remaining() >= ENTRY_SIZE;) {
        const std::string name(entries.Name(NAME_SIZE));
        const int file_offset = entries.I32(), file_length = entries.I32();
        const std::optional<FileStream> contents = archive->Section(file_offset, file_length);
        if (!contents)
            Sys_Fatal("%s is damaged: %s lies outside the file", path.c_str(), name.c_str());
        files.push_back({name, *contents});
    }
    return files;
}

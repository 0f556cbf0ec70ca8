// The WAD2 of 2D pictures, and the directory of all WAD3 textures.
#include "resources/wad.h"

#include "core/byte_reader.h"
#include "core/console.h"
#include "core/files/file_system.h"
#include "core/memory/hunk.h"
#include "core/name_map.h"
#include "resources/palette.h"

namespace {

// A header is four characters and two 32-bit numbers; an entry is three such numbers, four skipped
// bytes and the name: 12 + 4 + 16 = 32.
constexpr int HEADER_SIZE = 12, ENTRY_SIZE = 32, NAME_SIZE = 16;
constexpr int MAX_WAD3_TEXTURES = 16384;

struct WadHeader {
    std::string identification;
    int lump_count, directory_offset;
};

struct WadLumpInfo {
    int position, disk_size, size;
    std::string name;
};

// An archive stays open for as long as the directory holds one of its textures.
struct WadTextureEntry {
    FileStream archive;
    int position, disk_size;
};

NameMap<ByteSpan> wad2_lumps;
NameMap<WadTextureEntry> wad3_directory;

// Names pass through here both when stored and when looked up, which is what makes them agree in
// case and length.
std::string W_NormalizeName(std::string_view name) {
    return Com_LowerCase(name.substr(0, NAME_SIZE));
}

WadHeader ReadHeader(ByteSpan bytes) {
    ByteReader reader(bytes);
    // The braces matter: they guarantee evaluation from left to right, so the reads follow the
    // order of the file.
    return {std::string(reader.Name(4)), reader.I32(), reader.I32()};
}

std::vector<WadLumpInfo> ReadDirectory(ByteSpan bytes) {
    std::vector<WadLumpInfo> directory;
    // Both callers pass a whole number of entries, so the reader runs out exactly between two of
    // them.
    for (ByteReader reader(bytes); reader.Remaining() > 0;) {
        WadLumpInfo lump{reader.I32(), reader.I32(), reader.I32()};
        reader.Skip(4); // the type, the compression and two spare bytes
        lump.name = W_NormalizeName(reader.Name(NAME_SIZE));
        directory.push_back(std::move(lump));
    }
    return directory;
}

// The lumps are views into `file`, whose bytes must outlive the map. Of two lumps with the same
// name the first stays, unlike in the WAD3 directory, where the last one wins.
NameMap<ByteSpan> IndexLumps(ByteSpan file) {
    const WadHeader header = ReadHeader(file);
    const ByteReader reader(file);
    NameMap<ByteSpan> lumps;
    for (const WadLumpInfo& lump :
         ReadDirectory(reader.Slice(header.directory_offset, int64_t{header.lump_count} * ENTRY_SIZE)))
        lumps.emplace(lump.name, reader.Slice(lump.position, lump.size));
    return lumps;
}

// Empty, after a console line, when the archive is unusable.
std::vector<WadLumpInfo> ReadWad3Directory(FileStream& archive, const std::string& path) {
    if (archive.Size() < HEADER_SIZE) {
        Con_Write("W_LoadTextureWadFile: unable to read wad header\n");
        return {};
    }
    const WadHeader header = ReadHeader(archive.Read(HEADER_SIZE));
    // Only a notice: reading goes on, and the checks below decide whether the archive is usable.
    if (header.identification != "WAD3")
        Con_Write("W_LoadTextureWadFile: Wad file %s doesn't have WAD3 id\n", path.c_str());
    // This bound also keeps the byte count below within an int: at most 16384 * 32 = 524288.
    if (header.lump_count < 1 || header.lump_count > MAX_WAD3_TEXTURES) {
        Con_Write("W_LoadTextureWadFile: invalid number of lumps (%i)\n", header.lump_count);
        return {};
    }
    if (header.directory_offset < 0 || header.directory_offset > archive.Size()) {
        Con_Write("W_LoadTextureWadFile: unable to seek to lump table\n");
        return {};
    }

    archive.Seek(header.directory_offset);
    const Bytes directory = archive.Read(header.lump_count * ENTRY_SIZE);
    // The offset was only checked to lie within the file, so a directory that runs past the end
    // shows up here as a short read.
    if (std::ssize(directory) != header.lump_count * ENTRY_SIZE) {
        Con_Write("W_LoadTextureWadFile: unable to read lump table\n");
        return {};
    }
    return ReadDirectory(directory);
}

} // namespace

void W_LoadWadFile(std::string_view path) {
    const std::string name(path);
    HunkScope scope;
    const LoadedFile file = COM_LoadIntoHunk(name);
    if (!file)
        Sys_Fatal("W_LoadWadFile: couldn't load %s", name.c_str());
    if (!AsText(*file).starts_with("WAD2"))
        Sys_Fatal("Wad file %s doesn't have WAD2 id\n", name.c_str());
    try {
        // The old index is replaced only after the whole directory has been read; damage raises an
        // exception before the assignment.
        wad2_lumps = IndexLumps(*file);
    } catch (const DamagedData& damage) {
        Host_Error("%s is damaged: %s", name.c_str(), damage.what());
    }
    // The index points into the loaded file, so its hunk memory has to outlast this function.
    scope.Keep();
}

ByteSpan W_LumpData(std::string_view name) {
    const auto lump = wad2_lumps.find(W_NormalizeName(name));
    if (lump == wad2_lumps.end())
        Sys_Fatal("W_GetLumpinfo: %s not found", std::string(name).c_str());
    return lump->second;
}

PixelView W_ViewPicture(ByteSpan lump, std::string_view name) {
    try {
        ByteReader reader(lump);
        const int width = reader.I32(), height = reader.I32();
        // Comes before the product below, which damaged sides could otherwise overflow.
        Image_RequireSize(width, height);
        return {width, height, reader.Take(width * height)};
    } catch (const DamagedData& damage) {
        Host_Error("%s is damaged: %s", std::string(name).c_str(), damage.what());
    }
}

void W_LoadTextureWadFile(const std::string& path, bool complain) {
    std::optional<FileStream> archive = COM_FindFile(path);
    if (!archive) {
        if (complain)
            Con_Write("W_LoadTextureWadFile: couldn't find %s\n", path.c_str());
        return;
    }
    for (const WadLumpInfo& lump : ReadWad3Directory(*archive, path)) {
        // Only new names count against the limit. The first one to find the directory full ends
        // the loading of this archive, while a known name can still be replaced.
        if (wad3_directory.size() == MAX_WAD3_TEXTURES && !wad3_directory.contains(lump.name))
            return;
        wad3_directory.insert_or_assign(lump.name, WadTextureEntry{*archive, lump.position, lump.disk_size});
    }
}

std::optional<TexelImage> W_GetTexture(std::string_view name) {
    const auto found = wad3_directory.find(W_NormalizeName(name));
    if (found == wad3_directory.end())
        return std::nullopt;

    WadTextureEntry& entry = found->second;
    // The stream stays where the last read left it, so each lookup seeks anew. The check below
    // depends on this, as it compares the size with what remains from here.
    entry.archive.Seek(entry.position);
    try {
        Require(entry.disk_size >= 0 && entry.disk_size <= entry.archive.Remaining(), "data past its end");
        return W_MiptexToRGBA(entry.archive.Read(entry.disk_size));
    } catch (const DamagedData&) {
        // Damage costs only this texture: the caller gets the same empty result as for an unknown
        // name.
        Con_Write("W_GetTexture: corrupt WAD3 file\n");
        return std::nullopt;
    }
}

MiptexHeader W_ReadMiptexHeader(ByteSpan miptex) {
    ByteReader reader(miptex);
    // The offset is read as unsigned into 64 bits, so it can't turn negative.
    const MiptexHeader header{reader.Name(NAME_SIZE), reader.I32(), reader.I32(), reader.U32()};
    Image_RequireSize(header.width, header.height);
    return header;
}

TexelImage W_MiptexToRGBA(ByteSpan miptex) {
    const MiptexHeader header = W_ReadMiptexHeader(miptex);
    const int64_t area = header.width * header.height;
    // Four levels follow each other, each with a quarter of the pixels of the one before: 64 by 64
    // gives 4096 * 85 / 64 = 5440 bytes. Multiplying first keeps the division exact when both
    // sides are multiples of 8.
    const int64_t all_levels = area * (64 + 16 + 4 + 1) / 64;

    ByteReader reader = ByteReader(miptex).At(header.pixel_offset);
    const ByteSpan indices = reader.Take(area);
    // The largest level has been taken already, so for 64 by 64 this skips 5440 - 4096 + 2 = 1346
    // bytes and stops at the palette.
    reader.Skip(all_levels - area + 2); // the smaller levels and the number of colours

    std::array<Texel, PALETTE_COLORS> palette;
    for (Texel& color : palette)
        color = {reader.U8(), reader.U8(), reader.U8(), OPAQUE_ALPHA};
    // A brace at the start of the name marks a texture with holes: pixels of the transparent index
    // get an empty texel in place of the palette's colour.
    if (header.name.starts_with('{'))
        palette[TRANSPARENT_PALETTE_INDEX] = {};

    TexelImage image(header.width, header.height);
    std::transform(indices.begin(), indices.end(), image.texels.begin(), [&](uint8_t index) { return palette[index]; });
    return image;
}

// A map's light samples, from its own lump or from the ".lit" file beside it.
#include "resources/loaders/bsp.h"

#include "core/console.h"
#include "core/files/file_system.h"
#include "core/files/paths.h"
#include "core/memory/hunk.h"

namespace {

// Supplies light as three bytes per sample on the hunk, whichever source it came from. For Z1 a
// ".lit" file named after the model is tried first, and when that gives nothing the lump's grey
// levels are each repeated three times. For HL the lump is copied as it stands.
constexpr std::string_view LIT_MAGIC = "ZLIT";
constexpr int LIT_VERSION = 1;
constexpr int LIT_HEADER_SIZE = 8;

ByteSpan ExpandGrey(ByteSpan grey, std::string_view name) {
    const std::span<uint8_t> samples = Hunk_AllocArray<uint8_t>(grey.size() * BYTES_PER_SAMPLE, name);
    uint8_t* next = samples.data();
    for (uint8_t level : grey)
        next = std::fill_n(next, BYTES_PER_SAMPLE, level);
    return samples;
}

// The samples of a ".lit" file that is sound and holds at least `needed` bytes of them.
std::optional<ByteSpan> ReadLitFile(const std::string& path, int64_t needed) {
    HunkScope scope;
    const LoadedFile file = COM_LoadIntoHunk(path);
    if (!file)
        return std::nullopt;

    const bool has_header = std::ssize(*file) >= LIT_HEADER_SIZE && AsText(*file).starts_with(LIT_MAGIC);
    const int version = has_header ? ByteReader(*file).At(LIT_MAGIC.size()).I32() : 0;
    if (has_header && version != LIT_VERSION) {
        Con_Write("Unknown .lit file version (%d)\n", version);
        return std::nullopt;
    }
    // A file longer than needed passes: for 300 needed bytes the smallest accepted file has 308.
    if (!has_header || std::ssize(*file) - LIT_HEADER_SIZE < needed) {
        Con_Write("Corrupt .lit file (old version?), ignoring\n");
        return std::nullopt;
    }
    Con_DevWrite("%s loaded\n", path.c_str());
    // Reached only after the checks above have passed. The returned span points into the loaded
    // file, just past its header, so that hunk memory has to outlive this function.
    scope.Keep();
    return file->subspan(LIT_HEADER_SIZE);
}

} // namespace

ByteSpan Mod_ReadLightingZ1(const ModelLoad& load, ByteSpan lump, int64_t needed) {
    const std::string path = std::string(COM_CutExtension(load.model.name)) + ".lit";
    const std::optional<ByteSpan> colored = ReadLitFile(path, needed);
    return colored ? *colored : ExpandGrey(lump, path);
}

ByteSpan Mod_ReadLightingHL(const ModelLoad& load, ByteSpan lump) {
    return Mod_CopyToHunk(lump, std::string(load.hunk_name) + " lightmaps");
}

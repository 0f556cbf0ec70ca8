// String values: offsets into the program's strings, and handles of the engine's texts.
#include "server/progs/strings.h"

#include "core/console.h"
#include "core/memory/hunk.h"
#include "core/memory/zone.h"
#include "server/progs/program.h"

#include <unordered_map>

namespace {

// With this bit a value is an index into the engine's texts. No string block is that large.
constexpr uint32_t ENGINE_STRING = 0x80000000;

// A text that is copied to the hunk or lent has kept false and is not freed here. Releasing a kept
// one puts both members back to their defaults.
struct EngineString {
    const char* text = nullptr; // null once it is released
    bool kept = false;          // in the zone
};

// Entries are not removed one by one, since a handle is an index into them. The released list
// holds whole handles, with the ENGINE_STRING bit, and lent is keyed by the address of a text, not
// by its characters.
struct {
    std::vector<EngineString> entries;
    std::vector<uint32_t> released;
    std::unordered_map<const char*, StringRef> lent;
} engine_strings;

StringRef Register(EngineString entry) {
    engine_strings.entries.push_back(entry);
    return {static_cast<uint32_t>(engine_strings.entries.size() - 1) | ENGINE_STRING};
}

EngineString* FindEntry(StringRef value) {
    // The XOR takes the bit off an engine handle, so 0x80000002 becomes 2. A value without the bit
    // gains it: 5 becomes 0x80000005, past the end, so one comparison turns away both kinds of bad
    // value.
    const uint32_t index = value.handle ^ ENGINE_STRING;
    return index < engine_strings.entries.size() ? &engine_strings.entries[index] : nullptr;
}

} // namespace

const char* StringRef::c_str() const {
    const char* text = PR_FindString(*this);
    if (!text)
        PR_ProgramError("bad string value %u", handle);
    return text;
}

const char* PR_FindString(StringRef value) {
    // Handle 0 is let through by itself so that it reads as an empty text even when no program is
    // loaded.
    if (value.handle < progs_strings.size() || value.handle == 0)
        return progs_strings.c_str() + value.handle;
    const EngineString* entry = FindEntry(value);
    return entry ? entry->text : nullptr;
}

StringRef PR_CopyString(std::string_view text) {
    return Register({Hunk_CopyString(text, "strings").data()});
}

StringRef PR_LendString(const char* text) {
    const auto [place, is_new] = engine_strings.lent.try_emplace(text);
    if (is_new)
        place->second = Register({text});
    return place->second;
}

StringRef PR_KeepString(std::string_view text) {
    const EngineString entry{Z_CopyString(text), true};
    // A released slot is used again before the list grows; the latest one released goes first.
    if (engine_strings.released.empty())
        return Register(entry);

    const StringRef value{engine_strings.released.back()};
    engine_strings.released.pop_back();
    *FindEntry(value) = entry;
    return value;
}

void PR_ReleaseString(StringRef value) {
    EngineString* entry = FindEntry(value);
    // A second release of the same value also ends here, because the first one cleared kept.
    if (!entry || !entry->kept) {
        Con_DevWrite("Z_Free: freed a pointer without ZONEID\n");
        return;
    }
    Z_Free(entry->text);
    *entry = {};
    engine_strings.released.push_back(value.handle);
}

void PR_ForgetStrings() {
    for (const EngineString& entry : engine_strings.entries) {
        // Released entries have kept false, so their text is not freed twice.
        if (entry.kept)
            Z_Free(entry.text);
    }
    engine_strings = {};
}

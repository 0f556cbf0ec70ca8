// The builtins of files: those the game logic opens below the game directory, and game data that it searches.
#include "core/console.h"
#include "core/error.h"
#include "core/files/file_system.h"
#include "server/progs/builtins/builtins.h"
#include "server/progs/builtins/call.h"
#include "server/progs/program.h"

#include <cerrno>
#include <system_error>

namespace {

constexpr int NO_FILE = -1;
constexpr size_t FILE_SLOTS = 256; // slot 0 is never handed out
constexpr size_t SEARCH_BUFFER_SIZE = 529152;

enum class OpenMode { Read, Append }; // any other number empties the file

struct FileSlot {
    std::optional<File> file;
    int64_t read_position = 0;
};

std::array<FileSlot, FILE_SLOTS> sys_file_table;

// The game logic holds strings that point into it. The last byte is always NUL.
std::array<uint8_t, SEARCH_BUFFER_SIZE + 1> search_buffer;
size_t search_length = 0;

// In bytes, for the debugging line of a search. The two need not lie near each other, so the distance is kept whole.
long long DistanceFromProgramStrings(const uint8_t* place) {
    return static_cast<long long>(reinterpret_cast<uintptr_t>(place) -
                                  reinterpret_cast<uintptr_t>(progs_strings.data()));
}

size_t Sys_FindFreeSlot() {
    for (size_t slot = 1; slot < FILE_SLOTS; ++slot) {
        if (!sys_file_table[slot].file)
            return slot;
    }
    Sys_Fatal("out of handles");
}

std::optional<File> OpenFile(const std::string& path, OpenMode mode) {
    if (mode == OpenMode::Read)
        return File::Open(path, File::Mode::Read);
    std::optional<File> file = File::Open(path, mode == OpenMode::Append ? File::Mode::Append : File::Mode::Write);
    if (!file)
        Sys_Fatal("Error opening %s: %s", path.c_str(), std::generic_category().message(errno).c_str());
    return file;
}

// The file of the handle in parameter 0; null, with a console line, when the game logic has none open there.
FileSlot* SlotParm() {
    const auto handle = static_cast<size_t>(PF_Int(0));
    if (handle < FILE_SLOTS && sys_file_table[handle].file)
        return &sys_file_table[handle];
    Con_Write("file handle %i is not open\n", PF_Int(0));
    return nullptr;
}

// A line too long for a result is cut, and read to its end.
std::string ReadLine(FileSlot& slot) {
    std::string line;
    std::array<uint8_t, MAX_RESULT_TEXT> chunk;
    while (const size_t count = slot.file->ReadAt(slot.read_position, chunk)) {
        for (const char character : AsText(std::span(chunk).first(count))) {
            ++slot.read_position;
            if (character == '\n')
                return line;
            if (character != '\r' && line.size() < MAX_RESULT_TEXT)
                line += character;
        }
    }
    return line;
}

// Nothing when the section ends without the key. When the text ends first, its last word stands for the value.
std::optional<std::string_view> FindSectionValue(std::string_view text, std::string_view section,
                                                 std::string_view key) {
    std::string_view last;
    bool in_section = false;
    for (std::string_view word; !(word = Com_TakeWord(text)).empty(); last = word) {
        if (!in_section) {
            in_section = Com_EqualsNoCase(word, section);
        } else if (Com_EqualsNoCase(word, key)) {
            const std::string_view value = Com_TakeWord(text);
            return value.empty() ? word : value;
        } else if (Com_EqualsNoCase(word, "[EndSection]")) {
            return std::nullopt;
        }
    }
    return last;
}

} // namespace

void PR_CloseFiles() {
    for (FileSlot& slot : sys_file_table)
        slot = {};
}

void PF_FileOpen() {
    const std::optional<std::string> path = COM_GamePath(PF_Text(0));
    if (!path)
        return PF_Return(NO_FILE);
    const size_t slot = Sys_FindFreeSlot();
    sys_file_table[slot] = {OpenFile(*path, static_cast<OpenMode>(PF_Int(1)))};
    PF_Return(sys_file_table[slot].file ? static_cast<int>(slot) : NO_FILE);
}

void PF_FileClose() {
    if (FileSlot* slot = SlotParm())
        *slot = {};
}

void PF_FileReadLine() {
    FileSlot* slot = SlotParm();
    const std::string line = slot ? ReadLine(*slot) : "";
    PF_ReturnTemporary(line);
    if (line.empty())
        PF_Return(StringRef{}); // the one empty string that a branch takes for false
}

void PF_FileWriteText() {
    FileSlot* slot = SlotParm();
    if (slot && !slot->file->Write(AsBytes(PF_JoinParms(1))))
        Con_Write("couldn't write to file handle %i\n", PF_Int(0));
}

void PF_ReadSectionValue() {
    std::optional<FileStream> file = COM_FindFile(PF_Text(0));
    const Bytes contents = file ? file->ReadRest() : Bytes{};
    const auto value = contents.empty() ? std::nullopt : FindSectionValue(AsText(contents), PF_Text(1), PF_Text(2));
    PF_ReturnTemporary(value.value_or("error"));
}

void PF_LoadSearchFile() {
    std::optional<FileStream> file = COM_FindFile(PF_Text(0));
    if (!file || file->Size() == 0)
        return PF_Return(0);
    search_length = file->Read(std::span(search_buffer).first(SEARCH_BUFFER_SIZE));
    search_buffer[search_length] = '\0';
    Con_Write("%d : %s\n", static_cast<int>(search_length), AsText(search_buffer).data());
}

void PF_SearchLoadedFile() {
    const std::string_view wanted = PF_Text(0);
    Con_Write("%s, %d \n", wanted.data(), static_cast<int>(wanted.size()));

    const std::string_view loaded = AsText(search_buffer).substr(0, search_length);
    const size_t position = loaded.find(wanted);
    if (position == std::string_view::npos)
        return PF_Return(StringRef{});
    Con_Write("Lo he encontrado?.. %d - %lld\n", static_cast<int>(position),
              DistanceFromProgramStrings(search_buffer.data()));
    PF_Return(PR_LendString(loaded.data() + position));
}

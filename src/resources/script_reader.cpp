// Splits a script file into blocks and words.
#include "resources/script_reader.h"

#include "core/console.h"
#include "core/files/file_system.h"
#include "core/numbers.h"
#include "core/text.h"

#include <cfloat>

namespace {

// Bytes up to 32 all separate words, control characters included. The cast keeps bytes from 128 up
// inside words, since a signed char would make them negative.
bool IsSpace(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

ScriptReader::ScriptReader(std::string_view path, const char* kind) {
    if (std::optional<FileStream> file = COM_FindFile(path)) {
        found = true;
        text = AsText(file->ReadRest());
        Con_Write(" *Loaded %s\n", kind);
    } else {
        Con_Write(" &f9000 *Failed to load %s &r\n", kind);
    }
}

std::optional<std::string> ScriptReader::NextBlock() {
    std::string name;
    // Remembers only the latest word, so "a b {" yields "b", and whatever is left of an earlier
    // block is passed over.
    for (std::string word = Word(); !word.empty(); word = Word()) {
        if (word == "{")
            return name;
        name = word;
    }
    return std::nullopt;
}

std::optional<std::string> ScriptReader::NextKeyword() {
    const std::string word = Word();
    if (word.empty() || word == "}")
        return std::nullopt;
    return Com_LowerCase(word);
}

std::string ScriptReader::Word() {
    // At the end both iterators meet there, and the empty word is what tells the callers to stop.
    const auto first = std::find_if_not(text.begin() + static_cast<ptrdiff_t>(position), text.end(), IsSpace);
    const auto last = std::find_if(first, text.end(), IsSpace);
    position = static_cast<size_t>(last - text.begin());
    return {first, last};
}

float ScriptReader::Number() {
    // Clamped while still a double, because narrowing a value beyond FLT_MAX is undefined.
    return static_cast<float>(Com_Clamp<double>(Com_DecimalReal(Word()), -FLT_MAX, FLT_MAX));
}

int ScriptReader::Integer() {
    // The fraction is dropped after the clamp: 2.9 gives 2, and 3e9 gives INT_MAX.
    return static_cast<int>(Com_Clamp<double>(Number(), INT_MIN, INT_MAX));
}

void ScriptReader::SkipWords(int count) {
    for (int i = 0; i < count; i++)
        Word();
}

// The syntax that the texture, model and crosshair scripts share: named blocks of keywords, separated by white space.
#pragma once

#include <optional>
#include <string>

class ScriptReader {
public:
    // Says on the console whether the file of this kind of script was found. A missing one reads as empty.
    ScriptReader(std::string_view path, const char* kind);

    bool WasFound() const { return found; }

    // Enters the next block and returns the last word before it; nothing at the end of the file.
    std::optional<std::string> NextBlock();

    // The next word of the block in lower case; nothing at the block's end.
    std::optional<std::string> NextKeyword();

    // A keyword's arguments. At the end of the file they are empty and 0; a number is always finite.
    std::string Word();
    float Number();
    int Integer();
    void SkipWords(int count);

private:
    bool found = false;
    std::string text;
    size_t position = 0;
};

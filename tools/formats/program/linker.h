// Gives the names and constants of a program their places in its tables.
#pragma once

#include "formats/program/node.h"

#include <deque>
#include <map>

namespace formats::progs {

// A call saves the words of the function it enters and restores them afterwards, so all functions share one run of
// words for their parameters, locals and temporaries. Until the program is linked, that run is numbered from here.
constexpr int FIRST_FRAME_WORD = 1 << 20;

class Linker {
public:
    explicit Linker(SystemSet set);

    // These add what they are asked about when it is new.
    int WordOf(const Node& global_or_constant);
    int FieldWord(const Node& field);
    int FunctionIndex(const Node& function);

    // Returns the word after the field.
    int PlaceField(const Node& field, int word);
    void SetFirstValue(const Node& global, const Node& constant);

    // The next function that has been used and has no code yet, or null.
    const Node* TakePendingFunction();
    void AddCode(const Node& function, std::span<const ProgramImage::Statement> code, int frame_words);

    ProgramImage Link() const;

private:
    using Words = std::vector<uint32_t>;

    struct Variable {
        ValueType type;
        int word;
    };

    struct FunctionEntry {
        int index = 0;
        std::shared_ptr<const Node> definition;
    };

    int StringOffset(const std::string& text);
    Words Bits(const Node& constant);
    int Append(const Words& words);
    int GlobalWord(const Node& global);
    void Describe(std::vector<ProgramImage::Definition>& defs, const std::string& name, Variable variable, bool saved);

    ProgramImage image;
    std::map<std::string, int> strings;
    std::map<Words, int> constants;
    std::map<std::string, Variable> globals;
    std::map<std::string, Variable> fields;
    std::map<std::string, FunctionEntry> functions;
    std::deque<const Node*> pending;
    int largest_frame = 0;
};

} // namespace formats::progs

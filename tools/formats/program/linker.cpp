// Gives the names and constants of a program their places in its tables.
#include "formats/program/linker.h"

#include <bit>
#include <stdexcept>

namespace formats::progs {
namespace {

using Kind = Node::Kind;

// Collects what compiled functions refer to and builds the program's tables from it. Names and
// constants get their place at first use: asking for a word or an index may add a global, a field,
// a string or a function record. A function that has a body is queued then, to be taken with
// TakePendingFunction, compiled, and returned through AddCode. Until Link, frame words are
// provisional numbers from FIRST_FRAME_WORD up, because the globals below them are still growing;
// Link works on a copy and moves them to the end.
constexpr size_t MAX_GLOBAL_WORDS = 32768;
constexpr const char* SOURCE_FILE = "generated";
constexpr std::array COMPONENT_SUFFIXES = {"_x", "_y", "_z"};

// A return copies three words whatever its operand's type, so two spare ones end the globals.
constexpr int RETURN_OVERHANG = 2;

void Require(bool condition, const std::string& name, const char* complaint) {
    if (!condition)
        throw std::logic_error("'" + name + "' " + complaint);
}

} // namespace

// Row 0 of every table stands for "none".
Linker::Linker(SystemSet set) {
    image.checksum = static_cast<int>(set);
    image.statements.resize(1);
    image.global_defs.resize(1);
    image.field_defs.resize(1);
    image.functions.resize(1);
    // Words 0 to 27: word 0, three return words and eight parameters of three words each.
    image.globals.resize(ParameterWord(MAX_PARAMETERS));
    StringOffset("");
}

int Linker::StringOffset(const std::string& text) {
    // The offset is the table's length before the text is added, so text of two letters moves the
    // next string on by three. Equal texts share one offset.
    const auto [entry, is_new] = strings.try_emplace(text, std::ssize(image.strings));
    if (is_new)
        image.strings += text + '\0';
    return entry->second;
}

Linker::Words Linker::Bits(const Node& constant) {
    Require(constant.IsConstant(), constant.name, "is not a constant");
    const auto integer = [](int value) { return Words{static_cast<uint32_t>(value)}; };
    const auto bits = [](float value) { return std::bit_cast<uint32_t>(value); };
    switch (constant.kind) {
    case Kind::Field: return integer(FieldWord(constant));
    case Kind::Function:
    case Kind::Builtin: return integer(FunctionIndex(constant));
    // A function's number is stored as a float, unlike the function itself: index 5 becomes the
    // bits of 5.0, 0x40A00000, not the integer 5.
    case Kind::FunctionNumber: return {bits(static_cast<float>(FunctionIndex(constant[0])))};
    default: break;
    }
    const Vec3 value = constant.constant;
    switch (constant.type) {
    case ValueType::String: return integer(StringOffset(constant.name));
    case ValueType::Vector: return {bits(value.x), bits(value.y), bits(value.z)};
    default: return {bits(value.x)};
    }
}

int Linker::Append(const Words& words) {
    const int first = static_cast<int>(image.globals.size());
    for (uint32_t word : words)
        image.globals.push_back(word);
    return first;
}

// A vector's components are described too: a save game holds a global vector as those three floats.
void Linker::Describe(std::vector<ProgramImage::Definition>& defs, const std::string& name, Variable variable,
                      bool saved) {
    // `variable` is a copy, so stepping its word through the components leaves the caller's
    // untouched.
    defs.push_back({variable.type, saved, variable.word, StringOffset(name)});
    if (variable.type != ValueType::Vector)
        return;
    for (const char* suffix : COMPONENT_SUFFIXES)
        defs.push_back({ValueType::Float, saved, variable.word++, StringOffset(name + suffix)});
}

int Linker::GlobalWord(const Node& global) {
    if (!globals.contains(global.name)) {
        // Parentheses matter: Words(3) is three zero words, whereas braces would give a single
        // word holding 3.
        const Variable variable{global.type, Append(Words(WordCount(global.type)))};
        globals.emplace(global.name, variable);
        Describe(image.global_defs, global.name, variable, true);
    }
    const Variable& variable = globals.at(global.name);
    Require(variable.type == global.type, global.name, "is a global of another type");
    return variable.word;
}

int Linker::WordOf(const Node& node) {
    if (node.kind == Kind::Global)
        return GlobalWord(node);
    // Constants are shared by their bits alone, whatever their types, so a store to such a word
    // would change the value for every user.
    const Words words = Bits(node);
    if (!constants.contains(words))
        constants.emplace(words, Append(words));
    return constants.at(words);
}

// Returns the first word after the field, so that fields can be placed in a row: a vector at 10
// returns 13. A field must be placed before its first use, because FieldWord gives an unknown one
// the next free word and a second placing throws.
int Linker::PlaceField(const Node& field, int word) {
    const Variable variable{field[0].type, word};
    Require(fields.emplace(field.name, variable).second, field.name, "has its place already");
    Describe(image.field_defs, field.name, variable, false);
    const int end = word + WordCount(variable.type);
    image.field_words = std::max(image.field_words, end);
    return end;
}

int Linker::FieldWord(const Node& field) {
    if (!fields.contains(field.name))
        PlaceField(field, image.field_words);
    const Variable& variable = fields.at(field.name);
    Require(variable.type == field[0].type, field.name, "is a field of another type");
    return variable.word + field.number;
}

int Linker::FunctionIndex(const Node& function) {
    FunctionEntry& entry = functions[function.name];
    // Index 0 means a new entry, as row 0 is taken. A builtin's record is complete at once, slot
    // 19 giving -19; others wait for AddCode to set their first statement.
    if (entry.index == 0) {
        entry.index = static_cast<int>(image.functions.size());
        image.functions.push_back({.first_statement = -function.number,
                                   .name = StringOffset(function.name),
                                   .source_file = StringOffset(SOURCE_FILE)});
    }
    // The same node may be asked for many times but is queued once; another node with the same
    // name and a body is an error. The shared pointer keeps the node alive for the raw one in
    // `pending`.
    if (function.body && entry.definition.get() != &function) {
        Require(!entry.definition, function.name, "has two bodies");
        entry.definition = function.shared_from_this();
        pending.push_back(&function);
    }
    return entry.index;
}

void Linker::SetFirstValue(const Node& global, const Node& constant) {
    Require(global.kind == Kind::Global, global.name, "is not a global");
    int word = GlobalWord(global);
    for (uint32_t bits : Bits(constant))
        image.globals[word++] = bits;
}

// Compiling the returned function may queue more, so null means the end only once everything taken
// has been compiled.
const Node* Linker::TakePendingFunction() {
    if (pending.empty())
        return nullptr;
    const Node* function = pending.front();
    pending.pop_front();
    return function;
}

void Linker::AddCode(const Node& function, std::span<const ProgramImage::Statement> code, int frame_words) {
    ProgramImage::FunctionRecord& record = image.functions[functions.at(function.name).index];
    record.first_statement = static_cast<int>(image.statements.size());
    record.parameter_start = FIRST_FRAME_WORD;
    record.local_count = frame_words;
    for (ValueType type : function.parameters)
        record.parameter_sizes.at(record.parameter_count++) = static_cast<uint8_t>(WordCount(type));
    image.statements.insert(image.statements.end(), code.begin(), code.end());
    // All functions share one frame area, so only the largest frame counts.
    largest_frame = std::max(largest_frame, frame_words);
}

ProgramImage Linker::Link() const {
    // Compiled code starts at statement 1 or later and builtins are negative, so 0 can only mean
    // that a body never came.
    for (const auto& [name, entry] : functions)
        Require(image.functions[entry.index].first_statement != 0, name, "has no body");

    ProgramImage linked = image;
    // With 100 globals and a largest frame of 10 there are 112 words: the frame is 100 to 109, and
    // a return of word 109 still copies only words that exist.
    linked.globals.resize(image.globals.size() + largest_frame + RETURN_OVERHANG);
    // The highest word allowed, 32767, is the largest that a signed 16-bit operand holds.
    if (linked.globals.size() > MAX_GLOBAL_WORDS)
        throw std::length_error("more global words than an operand can name");

    const auto relocate = [&](int& word) {
        if (word >= FIRST_FRAME_WORD)
            word += static_cast<int>(image.globals.size()) - FIRST_FRAME_WORD;
    };
    for (ProgramImage::FunctionRecord& function : linked.functions)
        relocate(function.parameter_start);
    // Branch distances pass through here as well, and stay unchanged because they are below
    // FIRST_FRAME_WORD.
    for (ProgramImage::Statement& statement : linked.statements)
        for (int* operand : {&statement.a, &statement.b, &statement.c})
            relocate(*operand);
    return linked;
}

} // namespace formats::progs

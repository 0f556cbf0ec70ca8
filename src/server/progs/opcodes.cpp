// The name of each opcode, and what its operands are.
#include "server/progs/opcodes.h"

#include <iterator>

namespace {

using enum OperandUse;

// clang-format off
constexpr OpcodeInfo OPCODES[] = {
    {"DONE", {Word}},
    {"MUL_F", {Word, Word, Word}},       {"MUL_V", {Vector, Vector, Word}},   {"MUL_FV", {Word, Vector, Vector}},
    {"MUL_VF", {Vector, Word, Vector}},  {"DIV", {Word, Word, Word}},
    {"ADD_F", {Word, Word, Word}},       {"ADD_V", {Vector, Vector, Vector}},
    {"SUB_F", {Word, Word, Word}},       {"SUB_V", {Vector, Vector, Vector}},
    {"EQ_F", {Word, Word, Word}},        {"EQ_V", {Vector, Vector, Word}},    {"EQ_S", {Word, Word, Word}},
    {"EQ_E", {Word, Word, Word}},        {"EQ_FNC", {Word, Word, Word}},
    {"NE_F", {Word, Word, Word}},        {"NE_V", {Vector, Vector, Word}},    {"NE_S", {Word, Word, Word}},
    {"NE_E", {Word, Word, Word}},        {"NE_FNC", {Word, Word, Word}},
    {"LE", {Word, Word, Word}},          {"GE", {Word, Word, Word}},
    {"LT", {Word, Word, Word}},          {"GT", {Word, Word, Word}},
    {"INDIRECT", {Word, Word, Word}},    {"INDIRECT", {Word, Word, Vector}},  {"INDIRECT", {Word, Word, Word}},
    {"INDIRECT", {Word, Word, Word}},    {"INDIRECT", {Word, Word, Word}},    {"INDIRECT", {Word, Word, Word}},
    {"ADDRESS", {Word, Word, Word}},
    {"STORE_F", {Word, Word}},           {"STORE_V", {Vector, Vector}},       {"STORE_S", {Word, Word}},
    {"STORE_ENT", {Word, Word}},         {"STORE_FLD", {Word, Word}},         {"STORE_FNC", {Word, Word}},
    {"STOREP_F", {Word, Word}},          {"STOREP_V", {Vector, Word}},        {"STOREP_S", {Word, Word}},
    {"STOREP_ENT", {Word, Word}},        {"STOREP_FLD", {Word, Word}},        {"STOREP_FNC", {Word, Word}},
    {"RETURN", {Word}},
    {"NOT_F", {Word, Unused, Word}},     {"NOT_V", {Vector, Unused, Word}},   {"NOT_S", {Word, Unused, Word}},
    {"NOT_ENT", {Word, Unused, Word}},   {"NOT_FNC", {Word, Unused, Word}},
    {"IF", {Word, Jump}},                {"IFNOT", {Word, Jump}},
    {"CALL0", {Word}},                   {"CALL1", {Word}},                   {"CALL2", {Word}},
    {"CALL3", {Word}},                   {"CALL4", {Word}},                   {"CALL5", {Word}},
    {"CALL6", {Word}},                   {"CALL7", {Word}},                   {"CALL8", {Word}},
    {"STATE", {Word, Word}},             {"GOTO", {Jump}},
    {"AND", {Word, Word, Word}},         {"OR", {Word, Word, Word}},
    {"BITAND", {Word, Word, Word}},      {"BITOR", {Word, Word, Word}},
};
// clang-format on

static_assert(std::size(OPCODES) == static_cast<size_t>(Opcode::BitOr) + 1);

} // namespace

// Looks the opcode up by its number, so OPCODES has to list its rows in the order of the enum. The
// static_assert compares only the counts: two swapped rows would still compile, and each opcode
// would then get the other's operands. For example, MulFloatVector is 3, and row 3 is MUL_FV,
// which reads one word and a vector and writes a vector. Operands left out of a row are Unused,
// the enumerator with value 0, so RETURN has one operand in use. The name does not identify an
// opcode, since all six loads are called INDIRECT.
const OpcodeInfo* PR_OpcodeInfo(Opcode opcode) {
    const auto number = static_cast<size_t>(opcode);
    // The enum's 16-bit type can hold numbers that have no enumerator, so the range is tested
    // here. BitOr is 65, the last row; 66 gives null. The pointer leads into a constant table, so
    // it stays valid and the caller frees nothing.
    return number < std::size(OPCODES) ? &OPCODES[number] : nullptr;
}

// The instruction set of the virtual machine.
#pragma once

#include <array>
#include <cstdint>

// clang-format off
enum class Opcode : uint16_t {
    Done,
    MulFloat, MulVector, MulFloatVector, MulVectorFloat, Divide, AddFloat, AddVector, SubFloat, SubVector,
    EqualFloat, EqualVector, EqualString, EqualEntity, EqualFunction,
    UnequalFloat, UnequalVector, UnequalString, UnequalEntity, UnequalFunction,
    LessOrEqual, GreaterOrEqual, Less, Greater,
    LoadFloat, LoadVector, LoadString, LoadEntity, LoadField, LoadFunction,
    Address,
    StoreFloat, StoreVector, StoreString, StoreEntity, StoreField, StoreFunction,
    PutFloat, PutVector, PutString, PutEntity, PutField, PutFunction, // through a pointer
    Return,
    NotFloat, NotVector, NotString, NotEntity, NotFunction,
    If, IfNot,
    Call0, Call1, Call2, Call3, Call4, Call5, Call6, Call7, Call8,
    State, Goto, And, Or, BitAnd, BitOr,
};
// clang-format on

// How a statement uses one of its operands.
enum class OperandUse : uint8_t {
    Unused,
    Word,   // names a global word
    Vector, // names the first of three
    Jump,   // counts statements from this one
};

struct OpcodeInfo {
    const char* name;
    std::array<OperandUse, 3> operands;
};

// Null for a number that is no opcode.
const OpcodeInfo* PR_OpcodeInfo(Opcode opcode);

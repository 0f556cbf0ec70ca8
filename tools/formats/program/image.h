// A game-logic program as the tables of its file. Nothing here is checked, so a test can damage any of it.
#pragma once

#include "core/bytes.h"

#include <array>
#include <string>

namespace formats::progs {

// Which system globals and fields a program has. The values are the checksums in the file.
enum class SystemSet { Standard = 5927, Enhanced = 65093 };

enum class ValueType { Void, String, Float, Vector, Entity, Field, Function, Pointer };

constexpr int WordCount(ValueType type) {
    return type == ValueType::Vector ? 3 : 1;
}

// clang-format off
enum class Op {
    Done,
    MulF, MulV, MulFV, MulVF, Div, AddF, AddV, SubF, SubV,
    EqF, EqV, EqS, EqEnt, EqFnc,
    NeF, NeV, NeS, NeEnt, NeFnc,
    Le, Ge, Lt, Gt,
    LoadF, LoadV, LoadS, LoadEnt, LoadFld, LoadFnc,
    Address,
    StoreF, StoreV, StoreS, StoreEnt, StoreFld, StoreFnc,
    StorePF, StorePV, StorePS, StorePEnt, StorePFld, StorePFnc,
    Return,
    NotF, NotV, NotS, NotEnt, NotFnc,
    If, IfNot,
    Call0, Call1, Call2, Call3, Call4, Call5, Call6, Call7, Call8,
    State, Goto, And, Or, BitAnd, BitOr,
};
// clang-format on

constexpr int MAX_PARAMETERS = 8;
constexpr int RETURN_WORD = 1;

constexpr int ParameterWord(int index) {
    return 4 + 3 * index;
}

struct ProgramImage {
    struct Statement {
        Op op = Op::Done;
        int a = 0, b = 0, c = 0;

        bool operator==(const Statement&) const = default;
    };

    struct Definition {
        ValueType type = ValueType::Void;
        bool saved = false; // written to save games
        int word = 0;
        int name = 0; // like every name here, an offset into `strings`
    };

    struct FunctionRecord {
        int first_statement = 0; // -n for builtin n
        int parameter_start = 0;
        int local_count = 0;
        int profile_count = 0;
        int name = 0;
        int source_file = 0;
        int parameter_count = 0;
        std::array<uint8_t, MAX_PARAMETERS> parameter_sizes{};
    };

    int checksum = static_cast<int>(SystemSet::Standard);
    std::vector<Statement> statements;
    std::vector<Definition> global_defs;
    std::vector<Definition> field_defs;
    std::vector<FunctionRecord> functions;
    std::string strings;
    std::vector<uint32_t> globals;
    int field_words = 0;
};

// The header, then the tables in the order above.
Bytes WriteProgram(const ProgramImage& image);

} // namespace formats::progs

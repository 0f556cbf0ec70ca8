// The tables of the loaded program. The loader has checked them: no operand, branch, definition or function record
// leads outside them.
#pragma once

#include "server/progs/opcodes.h"
#include "server/progs/progs.h"

#include <string>
#include <vector>

struct ProgsStatement {
    Opcode opcode;
    int16_t a, b, c;
};

enum class ProgsType : uint16_t { Void, String, Float, Vector, Entity, Field, Function, Pointer };

constexpr uint32_t PR_TypeSize(ProgsType type) {
    return type == ProgsType::Vector ? 3 : 1;
}

// A global or a field. Like every name here, its name has a NUL after it.
struct ProgsDef {
    ProgsType type;
    bool saved; // a global that is written to save games
    uint32_t word;
    std::string_view name;
};

struct ProgsFunction {
    int first_statement = 0; // -n for builtin n
    int parameter_start = 0;
    int local_count = 0;
    int argument_words = 0;
    std::array<uint8_t, MAX_PARMS * WORDS_PER_PARM> argument_sources{}; // the global that each argument word comes from
    int64_t profile = 0;                                                // statements run
    std::string_view name, source_file;

    bool IsBuiltin() const { return first_statement < 0; }
};

inline std::vector<ProgsStatement> progs_statements;
inline std::vector<ProgsDef> progs_global_defs, progs_field_defs;
inline std::vector<ProgsFunction> progs_functions;
inline std::string progs_strings;

// Each finds the first that matches, or gives null.
const ProgsDef* ED_GlobalDefAt(uint32_t word);
const ProgsDef* ED_FieldDefAt(uint32_t word);
const ProgsDef* ED_GlobalDefByName(std::string_view name);
const ProgsDef* ED_FieldDefByName(std::string_view name);

// Whether a field value of the game logic's names that many words of an entity.
inline bool ED_IsField(uint32_t field, uint32_t words = 1) {
    return field <= progs_field_count - words;
}

[[noreturn]] void ED_RejectField(uint32_t field);

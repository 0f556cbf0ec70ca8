// Reading a program file, and checking once what the interpreter then relies on.
#include "server/progs/loader.h"

#include "core/byte_reader.h"
#include "core/console.h"
#include "server/progs/program.h"

namespace {

constexpr int STANDARD_CHECKSUM = 5927;
constexpr int ENHANCED_CHECKSUM = 65093;

// Sizes in the file, which the readers below must consume exactly: four 16-bit values for a
// statement, two and a 32-bit name for a definition, seven 32-bit values and eight size bytes for
// a function.
constexpr int STATEMENT_SIZE = 8;
constexpr int DEF_SIZE = 8;
constexpr int FUNCTION_SIZE = 36;

constexpr uint16_t DEF_SAVEGLOBAL = 0x8000;
constexpr uint32_t MAX_FIELD_WORDS = 65536; // all that a definition can name
// This is 4: one unused word and three for the return value come first.
constexpr int FIRST_PARM_WORD = offsetof(ProgsGlobals, parm_words) / sizeof(ProgsWord);

constexpr std::pair<ExtraField, std::string_view> EXTRA_FIELD_NAMES[] = {
    {ExtraField::AmmoShells1, "ammo_shells1"},
    {ExtraField::AmmoNails1, "ammo_nails1"},
    {ExtraField::AmmoLavaNails, "ammo_lava_nails"},
    {ExtraField::AmmoRockets1, "ammo_rockets1"},
    {ExtraField::AmmoMultiRockets, "ammo_multi_rockets"},
    {ExtraField::AmmoCells1, "ammo_cells1"},
    {ExtraField::AmmoPlasma, "ammo_plasma"},
    {ExtraField::Alpha, "alpha"},
    {ExtraField::Items2, "items2"},
    {ExtraField::Gravity, "gravity"},
    {ExtraField::Autoanimagic, "autoanimagic"},
    {ExtraField::AutoanimagicLowframe, "autoanimagic_lowframe"},
    {ExtraField::Targetname, "targetname"},
};

// Found by fixed word, not by name, and only for a program that does not have the standard set.
constexpr std::pair<ExtraField, uint32_t> ENHANCED_FIELD_WORDS[] = {
    {ExtraField::FadeMode, 110},
    {ExtraField::PullStrength, 111},
};

struct Table {
    int offset, count;

    ByteReader In(ByteSpan file, int64_t record_size) const {
        // The 64-bit record size makes the product 64-bit, so a huge count from the file cannot
        // overflow it.
        return ByteReader(ByteReader(file).Slice(offset, count * record_size));
    }
};

struct ProgsHeader {
    int version, checksum;
    Table statements, global_defs, field_defs, functions, strings, globals;
    uint32_t field_count;
};

ProgsHeader ReadHeader(ByteReader reader) {
    const auto table = [&] { return Table{reader.I32(), reader.I32()}; };
    // Values in a braced list are evaluated left to right, so the reads follow the file's order.
    // The members of ProgsHeader and Table must keep that order.
    return {reader.I32(), reader.I32(), table(), table(), table(), table(), table(), table(), reader.U32()};
}

void AnnounceSystemSet(int checksum) {
    const std::string rule = '\x1d' + std::string(25, '\x1e') + '\x1f';
    Con_Write("\n\nprogs.dat %s\n\n", rule.c_str());
    if (checksum == STANDARD_CHECKSUM)
        Con_Write("KrellZelvo or Standard Zelvo Compatible Mod. CRC is %i\n", checksum);
    else if (checksum == ENHANCED_CHECKSUM)
        Con_Write("Enhanced Brisomel Mod found. CRC is %i.\n", checksum);
    else
        Sys_Fatal("progs.dat system vars not supported by engine.");
    Con_Write("\n%s\n\n", rule.c_str());
    // Kept for ED_FindExtraFields, which runs at the end of the load.
    progs_standard_set = checksum == STANDARD_CHECKSUM;
}

void ReadStrings(ByteReader reader) {
    progs_strings = AsText(reader.Take(reader.Size()));
    // With an empty block this writes zero over the string's own terminator, which is allowed.
    progs_strings[0] = '\0'; // offset 0 is the empty string, whatever the file has there
}

std::string_view ReadName(ByteReader& reader) {
    const uint32_t offset = reader.U32();
    // Offset 0 is accepted even when the block is empty, as it then gives the empty string.
    Require(offset == 0 || offset < progs_strings.size(), "a name outside the strings");
    // The view points into progs_strings, so that string must not be changed or moved while names
    // are in use.
    return progs_strings.c_str() + offset;
}

void ReadGlobals(ByteReader reader) {
    const int64_t count = reader.Size() / int64_t{sizeof(ProgsWord)};
    Require(count >= SYSTEM_GLOBAL_WORDS, "too few globals");
    Require(count <= MAX_GLOBAL_WORDS, "too many globals");
    // Fills the front of the fixed block. Words past the file's count keep their values.
    for (ProgsWord& word : std::span(PR_GlobalWords(), static_cast<size_t>(count)))
        word.bits = reader.U32();
}

void SetFieldCount(uint32_t count) {
    Require(count >= SYSTEM_FIELD_WORDS, "too few entity fields");
    Require(count <= MAX_FIELD_WORDS, "too many entity fields");
    progs_field_count = count;

    const size_t size = offsetof(edict, fields) + (count + 1) * sizeof(ProgsWord); // one more for an end marker
    // Rounds up to a multiple of the alignment, since records lie end to end: with an alignment of
    // 8, 430 bytes become 432.
    edict_size = static_cast<uint32_t>((size + alignof(edict) - 1) / alignof(edict) * alignof(edict));
}

std::vector<ProgsDef> ReadDefs(ByteReader reader, uint32_t word_count) {
    std::vector<ProgsDef> defs;
    while (reader.Remaining() > 0) {
        const uint16_t type = reader.U16();
        // The top bit is the saved flag and the rest is the type, so 0x8002 is type 2, saved.
        const ProgsDef def{static_cast<ProgsType>(type & ~DEF_SAVEGLOBAL), (type & DEF_SAVEGLOBAL) != 0, reader.U16(),
                           ReadName(reader)};
        // The marker names the word just past the block, which the range check would otherwise
        // have to judge.
        const bool is_end_marker = def.type == ProgsType::Void && def.word == word_count;
        // With 101 words a vector may start at word 98 but not at 99, which would need a word 101.
        Require(is_end_marker || def.word + PR_TypeSize(def.type) <= word_count, "a definition outside its block");
        defs.push_back(def);
    }
    return defs;
}

void CheckOperand(OperandUse use, int operand, int64_t statement, const ProgsHeader& header) {
    if (use == OperandUse::Jump) {
        // Jumps are relative to the branch: at statement 10, an operand of -12 leads to -2 and is
        // refused.
        Require(statement + operand >= 0 && statement + operand < header.statements.count,
                "a branch outside the statements");
    } else if (use != OperandUse::Unused) {
        const int words = use == OperandUse::Vector ? 3 : 1;
        // Operands are signed 16-bit numbers, so statements can name only globals 0 to 32767.
        Require(operand >= 0 && operand + words <= header.globals.count, "an operand outside the globals");
    }
}

// An unknown opcode is left for the interpreter, which may never reach it.
void ReadStatements(ByteReader reader, const ProgsHeader& header) {
    while (reader.Remaining() > 0) {
        const ProgsStatement statement{static_cast<Opcode>(reader.U16()), reader.I16(), reader.I16(), reader.I16()};
        if (const OpcodeInfo* info = PR_OpcodeInfo(statement.opcode)) {
            const std::array operands = {statement.a, statement.b, statement.c};
            // The statement is not yet in the table, so the table's size is its index. This needs
            // the table to be empty when the load begins.
            for (size_t i = 0; i < operands.size(); ++i)
                CheckOperand(info->operands[i], operands[i], std::ssize(progs_statements), header);
        }
        progs_statements.push_back(statement);
    }

    Require(!progs_statements.empty(), "no statements");
    const Opcode last = progs_statements.back().opcode;
    // These opcodes never go on to the following statement. A call or a conditional branch in last
    // place could step past the table.
    Require(last == Opcode::Done || last == Opcode::Return || last == Opcode::Goto, "code that runs past its end");
}

void ListArguments(ProgsFunction& function, int parameter_count, ByteSpan sizes) {
    Require(parameter_count <= MAX_PARMS, "a function with too many parameters");
    for (int parameter = 0; parameter < parameter_count; ++parameter) {
        const int size = sizes[static_cast<size_t>(parameter)];
        Require(size <= WORDS_PER_PARM, "a parameter that is too large");
        // Flattens the parameters into single words. Each has three words set aside, so sizes of 1
        // and 3 give sources 4, 7, 8 and 9. The highest possible source is 27, which fits in a
        // byte.
        for (int word = 0; word < size; ++word)
            function.argument_sources[static_cast<size_t>(function.argument_words++)] =
                static_cast<uint8_t>(FIRST_PARM_WORD + parameter * WORDS_PER_PARM + word);
    }
}

ProgsFunction ReadFunction(ByteReader& reader, const ProgsHeader& header) {
    ProgsFunction function;
    function.first_statement = reader.I32();
    function.parameter_start = reader.I32();
    function.local_count = reader.I32();
    function.profile = reader.I32();
    function.name = ReadName(reader);
    function.source_file = ReadName(reader);
    const int parameter_count = reader.I32();
    const ByteSpan parameter_sizes = reader.Take(MAX_PARMS);
    // The whole record has been read by now, so the reader stands at the next one. A builtin has
    // no statements or locals to check.
    if (function.IsBuiltin())
        return function;

    ListArguments(function, parameter_count, parameter_sizes);
    Require(function.first_statement < header.statements.count, "a function outside the statements");
    // A call saves the locals and writes the arguments from the same start, so the larger of the
    // two runs must fit.
    const int owned_words = std::max(function.local_count, function.argument_words);
    // Subtracting the start, already known not to be negative, avoids the overflow that adding two
    // large numbers from the file could cause.
    Require(function.parameter_start >= 0 && function.local_count >= 0 &&
                owned_words <= header.globals.count - function.parameter_start,
            "locals outside the globals");
    return function;
}

void ED_FindExtraFields() {
    for (const auto& [field, name] : EXTRA_FIELD_NAMES) {
        // A field the program does not define leaves its entry untouched.
        if (const ProgsDef* def = ED_FieldDefByName(name); def && ED_IsField(def->word))
            extra_field_offset[static_cast<size_t>(field)] = def->word;
    }
    for (const auto& [field, word] : ENHANCED_FIELD_WORDS) {
        if (!progs_standard_set && ED_IsField(word))
            extra_field_offset[static_cast<size_t>(field)] = word;
    }
}

} // namespace

void PR_ReadProgram(ByteSpan file) {
    const ProgsHeader header = ReadHeader(ByteReader(file));
    AnnounceSystemSet(header.checksum);

    // The strings come first because functions and definitions take their names from them. The
    // field count must be set before ED_FindExtraFields asks whether a word is a field.
    ReadStrings(header.strings.In(file, 1));
    ReadGlobals(header.globals.In(file, sizeof(ProgsWord)));
    SetFieldCount(header.field_count);
    ReadStatements(header.statements.In(file, STATEMENT_SIZE), header);
    for (ByteReader reader = header.functions.In(file, FUNCTION_SIZE); reader.Remaining() > 0;)
        progs_functions.push_back(ReadFunction(reader, header));

    progs_global_defs = ReadDefs(header.global_defs.In(file, DEF_SIZE), static_cast<uint32_t>(header.globals.count));
    progs_field_defs = ReadDefs(header.field_defs.In(file, DEF_SIZE), header.field_count);
    for (const ProgsDef& def : progs_field_defs) {
        // The saved flag has meaning only for globals, so a field that carries it stops the load.
        if (def.saved)
            Sys_Fatal("PR_LoadProgs: pr_fielddefs[i].type & DEF_SAVEGLOBAL");
    }
    ED_FindExtraFields();
}

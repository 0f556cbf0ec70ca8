// Writes a game-logic program's tables as a file.
#include "formats/program/image.h"

#include "formats/byte_writer.h"

namespace formats::progs {
namespace {

// Serialises the tables of a program into one block of bytes. Header and body grow side by side,
// so each table's offset and row count are noted as its rows are written, and the two are joined
// at the end.
constexpr int VERSION = 1;
// Fifteen 4-byte words: version, checksum, an offset and a count for each of six tables, and the
// field size.
constexpr int HEADER_SIZE = 60;
constexpr int DEF_SAVEGLOBAL = 0x8000;

void Write(ByteWriter& out, const ProgramImage::Statement& statement) {
    out.I16(static_cast<int>(statement.op)).I16(statement.a).I16(statement.b).I16(statement.c);
}

void Write(ByteWriter& out, const ProgramImage::Definition& def) {
    // The save flag shares the type's 16 bits: a saved Float, type 2, becomes 0x8002.
    out.I16(static_cast<int>(def.type) | (def.saved ? DEF_SAVEGLOBAL : 0)).I16(def.word).I32(def.name);
}

void Write(ByteWriter& out, const ProgramImage::FunctionRecord& function) {
    out.I32(function.first_statement).I32(function.parameter_start).I32(function.local_count);
    out.I32(function.profile_count).I32(function.name).I32(function.source_file);
    out.I32(function.parameter_count).Append(function.parameter_sizes);
}

void Write(ByteWriter& out, char letter) {
    out.U8(letter);
}

void Write(ByteWriter& out, uint32_t word) {
    out.I32(word);
}

} // namespace

Bytes WriteProgram(const ProgramImage& image) {
    ByteWriter header, body;
    // Aligning before the offset is taken matters after the strings, whose length can be any
    // number of bytes.
    const auto add_table = [&](const auto& table) {
        header.I32(HEADER_SIZE + body.Align(4).Size()).I32(std::ssize(table));
        for (const auto& row : table)
            Write(body, row);
    };
    header.I32(VERSION).I32(image.checksum);
    add_table(image.statements);
    add_table(image.global_defs);
    add_table(image.field_defs);
    add_table(image.functions);
    add_table(image.strings);
    add_table(image.globals);
    return header.I32(image.field_words).Append(body.bytes).bytes;
}

} // namespace formats::progs

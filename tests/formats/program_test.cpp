// The program builder: the file that it writes, and the code that it emits.
#include "formats/program/program.h"
#include "server/progs/progs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace formats::progs {

// GoogleTest finds this by the namespace of its argument, so it must stay outside the unnamed one.
// The opcode is printed as a number, to be compared with the Op{n} in the listings.
void PrintTo(const ProgramImage::Statement& statement, std::ostream* out) {
    *out << static_cast<int>(statement.op) << ' ' << statement.a << ' ' << statement.b << ' ' << statement.c;
}

namespace {

using Code = std::vector<ProgramImage::Statement>;

// The statements of a function, without the one that ends it.
Code CodeOf(Program& program, const Callback& function) {
    // The index is the function's place in the linked table, and its record tells where its code
    // starts. A builtin will not do here, as its first statement is a negative number and not a
    // position.
    const int index = program.IndexOf(function);
    const ProgramImage image = program.Link();
    Code code;
    for (int i = image.functions[index].first_statement; image.statements[i].op != Op::Done; i++)
        code.push_back(image.statements[i]);
    return code;
}

ProgramImage::FunctionRecord RecordOf(Program& program, const Callback& function) {
    // The record is returned by value, because the image it comes from is gone when this returns.
    const int index = program.IndexOf(function);
    return program.Link().functions[index];
}

TEST(ProgramBuilder, WritesTheTablesAsLaidOutByHand) {
    ProgramImage image;
    image.checksum = static_cast<int>(SystemSet::Enhanced);
    // A statement is four 16-bit words, so the jump of -1 becomes FF FF and the operands left out
    // are zeros.
    image.statements = {{Op::BitOr, 1, 0x102, 3}, {Op::Goto, -1}};
    // The flag goes into the top bit of the 16-bit type: a float, type 2, is written as 0x8002, or
    // the bytes 02 80.
    image.global_defs = {{ValueType::Float, true, 1, 1}};
    image.field_defs = {{ValueType::Vector, false, 0x10, 3}};
    image.functions = {{-7, 2, 4, 9, 1, 3, 2, {3, 1}}};
    // The length is given because the text starts with a zero. Its five bytes are padded to eight
    // in the file, so the globals start at 128 + 8 = 136 while the table still says 5.
    image.strings = {"\0a\0b\0", 5};
    image.globals = {0, 0x3F800000};
    image.field_words = 19;

    // clang-format off
    const Bytes expected = {
        1, 0, 0, 0,    0x45, 0xFE, 0, 0,
        60, 0, 0, 0,   2, 0, 0, 0,
        76, 0, 0, 0,   1, 0, 0, 0,
        84, 0, 0, 0,   1, 0, 0, 0,
        92, 0, 0, 0,   1, 0, 0, 0,
        128, 0, 0, 0,  5, 0, 0, 0,
        136, 0, 0, 0,  2, 0, 0, 0,
        19, 0, 0, 0,
        65, 0, 1, 0, 2, 1, 3, 0,   61, 0, 0xFF, 0xFF, 0, 0, 0, 0,
        2, 0x80, 1, 0, 1, 0, 0, 0,
        3, 0, 0x10, 0, 3, 0, 0, 0,
        0xF9, 0xFF, 0xFF, 0xFF,  2, 0, 0, 0,  4, 0, 0, 0,  9, 0, 0, 0,  1, 0, 0, 0,  3, 0, 0, 0,  2, 0, 0, 0,
        3, 1, 0, 0, 0, 0, 0, 0,
        0, 'a', 0, 'b', 0, 0, 0, 0,
        0, 0, 0, 0,  0, 0, 0x80, 0x3F,
    };
    // clang-format on
    EXPECT_EQ(WriteProgram(image), expected);
}

TEST(ProgramBuilder, CompilesAFunctionAsLaidOutByHand) {
    Program program;
    // The loop's test is placed after its body. The first statement jumps there, 0 + 5 = 5, and
    // the branch at 7 goes back to 7 - 6 = 1, the start of the body. The constant 100 still comes
    // before those of later lines, since the order of use is that of the source.
    const auto heal = program.Define("Heal", [](Entity patient, Float dose) {
        While(patient[field::health] < 100, [&] { patient[field::health] += dose; });
        return builtin::VectorLength(patient[field::origin]);
    });

    // After the system's 92 words come the constants, in order of use, and then the function's own words.
    enum { HEALTH = 92, HUNDRED, ORIGIN, LENGTH, PATIENT, DOSE, TEMPORARY, POINTER };
    // Numbers stand here in place of names, so that the values of the opcodes are checked as well.
    // The origin is loaded straight into word 4, the first parameter, and the call's result is
    // returned from word 1 without a copy.
    const Code expected = {
        {Op{61}, 5},
        {Op{24}, PATIENT, HEALTH, TEMPORARY},
        {Op{6}, TEMPORARY, DOSE, TEMPORARY},
        {Op{30}, PATIENT, HEALTH, POINTER},
        {Op{37}, TEMPORARY, POINTER},
        {Op{24}, PATIENT, HEALTH, TEMPORARY},
        {Op{22}, TEMPORARY, HUNDRED, TEMPORARY},
        {Op{49}, TEMPORARY, -6},
        {Op{25}, PATIENT, ORIGIN, 4},
        {Op{52}, LENGTH},
        {Op{43}, 1},
    };
    EXPECT_EQ(CodeOf(program, heal), expected);

    const ProgramImage image = program.Link();
    // Constants for fields hold the field's offset in words, 48 for health and 10 for the origin,
    // while 0x42C80000 is 100 as a float.
    EXPECT_THAT(std::span(image.globals).subspan(HEALTH, 3), testing::ElementsAre(48, 0x42C80000, 10));
    // A builtin has no code, so its record holds its number negated.
    EXPECT_EQ(image.functions.at(image.globals[LENGTH]).first_statement, -12);
    const ProgramImage::FunctionRecord record = RecordOf(program, heal);
    EXPECT_STREQ(&image.strings[record.name], "Heal");
    EXPECT_EQ(record.parameter_start, PATIENT);
    // Two parameters, one temporary that serves for both the sum and the test, and one pointer.
    EXPECT_EQ(record.local_count, 4);
    EXPECT_EQ(record.parameter_count, 2);
    EXPECT_THAT(record.parameter_sizes, testing::ElementsAre(1, 1, 0, 0, 0, 0, 0, 0));
}

TEST(ProgramBuilder, PutsTheSystemsWordsWhereTheEngineReadsThem) {
    // Indices count words and offsetof counts bytes, hence the factor in the loop. The alpha field
    // is not one of the system's, so it takes the first word after them.
    const std::vector<std::pair<Expression, size_t>> places = {
        {self, offsetof(ProgsGlobals, self_entity)},
        {global::killed_monsters, offsetof(ProgsGlobals, killed_monsters)},
        {global::SpawnParm(0), offsetof(ProgsGlobals, spawn_parm)},
        {global::trace_entity, offsetof(ProgsGlobals, trace_entity)},
        {global::change_parms_function, offsetof(ProgsGlobals, change_parms_function)},
        {FieldValue(field::chain), offsetof(EdictFields, chain)},
        {FieldValue(field::button_attack), offsetof(EdictFields, button_attack)},
        {FieldValue(field::team), offsetof(EdictFields, team)},
        {FieldValue(field::teleport_until), offsetof(EdictFields, teleport_until)},
        {FieldValue(field::spawn_flags), offsetof(EdictFields, spawn_flags)},
        {FieldValue(field::sounds), offsetof(EdictFields, sounds)},
        {FieldValue(field::alpha), sizeof(EdictFields)},
    };
    Program standard;
    for (const auto& [named, offset] : places)
        EXPECT_EQ(standard.IndexOf(named) * sizeof(ProgsWord), offset);
    EXPECT_EQ(standard.Link().checksum, 5927);

    Program enhanced(SystemSet::Enhanced);
    EXPECT_EQ(enhanced.IndexOf(field::pull_strength), 111);
    EXPECT_EQ(enhanced.IndexOf(field::alpha), 112);
    EXPECT_EQ(enhanced.Link().checksum, 65093);
}

// C++ may work out the operands of an operator in any order, and that must not show in the file.
TEST(ProgramBuilder, DoesNotDependOnTheOrderInWhichValuesAreMade) {
    // Both ways describe left minus right, but make the two values in opposite order. The names,
    // constants and calls must then come out in the order of the finished expression, or the bytes
    // would differ.
    const auto build = [](bool left_first) {
        Program program;
        program.Define("f", [&] {
            const auto left = [] { return builtin::ReadCvar("a") * Global<Float>("x"); };
            const auto right = [] { return self[Field<Float>{"y"}] + builtin::StringLength("b"); };
            const Float first = left_first ? left() : right();
            const Float second = left_first ? right() : left();
            return left_first ? first - second : second - first;
        });
        return program.Build();
    };
    EXPECT_EQ(build(true), build(false));
}

TEST(ProgramBuilder, ReusesTemporariesAndTheLocalsOfClosedBlocks) {
    Program program;
    // This loop runs while the program is built, so the block is emitted ten times. Each copy has
    // three operations and a branch for the condition, then an addition and a multiplication for
    // the body.
    const auto function = program.Define("f", [](Float a) {
        for (int i = 0; i < 10; i++)
            If(a * 2 + 1 > 3, [&] { a = Local(a + 1) * 2; });
    });
    // The parameter and one more word, which the temporaries and the local of each block take in
    // turn.
    EXPECT_EQ(RecordOf(program, function).local_count, 2);
    EXPECT_EQ(CodeOf(program, function).size(), 10u * 6);
}

TEST(ProgramBuilder, KeepsValuesOutOfTheWayOfWhatWouldOverwriteThem) {
    Program program;
    // Both random results arrive in the return word, so the first is moved to a spare one before
    // the second call. The swap is put together in spare words, since writing in place would turn
    // (1, 2, 3) into (2, 2, 3) and not (2, 1, 3). The product also goes through them, because its
    // factor is part of the vector being replaced.
    const auto function = program.Define("f", [](Vector v) {
        builtin::MsgByte(builtin::RandomFraction(), v.X() + builtin::RandomFraction());
        v = {v.Y(), v.X(), v.Z()};
        v *= v.X();
    });
    // The two builtins take the first words after the system's, and the vector's three words
    // follow.
    enum { RANDOM = 92, MSG_BYTE, X, Y, Z, SPARE };
    const Code expected = {
        {Op::Call0, RANDOM},
        {Op::StoreF, RETURN_WORD, SPARE},
        {Op::Call0, RANDOM},
        {Op::AddF, X, RETURN_WORD, ParameterWord(1)},
        {Op::StoreF, SPARE, ParameterWord(0)},
        {Op::Call2, MSG_BYTE},

        {Op::StoreF, Y, SPARE},
        {Op::StoreF, X, SPARE + 1},
        {Op::StoreF, Z, SPARE + 2},
        {Op::StoreV, SPARE, X},

        {Op::MulVF, X, X, SPARE},
        {Op::StoreV, SPARE, X},
    };
    EXPECT_EQ(CodeOf(program, function), expected);
}

TEST(ProgramBuilder, BranchesPastWhatAConditionDoesNotNeed) {
    Program program;
    const auto function = program.Define("f", [](Float a, Entity e, String s) {
        // Jumps count from their own statement. If a holds, 0 + 2 skips the test of e and goes on
        // to s. If e holds, 1 + 5 = 6 leaves for the ElseIf, as does a failing s with 3 + 3. From
        // there 6 + 3 = 9 is the Else. The jumps at 5 and 8 both lead to 10, past the last branch.
        If((a || !e) && s, [&] { Return(a); }).ElseIf(e, [&] { Return(e); }).Else([&] { Return(s); });
    });
    enum { A = 92, E, S, SPARE };
    const Code expected = {
        {Op::If, A, 2}, {Op::If, E, 5},    {Op::NotS, S, 0, SPARE}, {Op::If, SPARE, 3}, {Op::Return, A},
        {Op::Goto, 5},  {Op::IfNot, E, 3}, {Op::Return, E},         {Op::Goto, 2},      {Op::Return, S},
    };
    EXPECT_EQ(CodeOf(program, function), expected);
}

TEST(ProgramBuilder, EmitsRawStatementsUnchecked) {
    Program program;
    const Vector place = Global<Vector>("place");
    const auto function = program.Define("f", [&] {
        // A vector's parts are the words that follow its first, so Y is word + 1 and Z is word +
        // 2.
        Emit(Op::And, place.Y(), Float(2), place.Z());
        // Plain integers are operands as they stand and are not looked up as constants.
        Emit(Op{66}, -5, 30000);
    });
    const int word = program.IndexOf(place);
    // Asking for the constant 2 again must give the word that the function already uses.
    EXPECT_EQ(CodeOf(program, function),
              (Code{{Op{62}, word + 1, program.IndexOf(Float(2)), word + 2}, {Op{66}, -5, 30000}}));
}

TEST(ProgramBuilder, RefusesWhatTheTypesCannot) {
    // Each entry pairs a mistake with words that its message must hold. The system's time is a
    // float and its origin a vector, so the first two clash with them.
    const std::pair<const char*, void (*)(Program&)> mistakes[] = {
        {"another type", [](Program& program) { program.Add(Global<Vector>("time")); }},
        {"another type", [](Program& program) { program.Add(Field<Float>{"origin"}); }},
        {"no body", [](Program& program) { program.Define("f", [] { Function<>("g")(); }); }},
        {"two bodies", [](Program& program) { program.Define("f", [] { Function("f", [] {})(); }); }},
        {"neither a variable", [](Program& program) { program.Define("f", [] { global::time + 1 = 2; }); }},
        {"not a constant", [](Program& program) { program.Set(global::time, global::frame_time); }},
        {"outside any function", [](Program&) { global::time = 1; }},
    };
    for (const auto& mistake : mistakes) {
        // Some mistakes may show at once and others not before the program is put together, so
        // both steps are inside the call that must throw.
        const auto build = [&] {
            Program program;
            mistake.second(program);
            program.Build();
        };
        EXPECT_THAT(build, testing::ThrowsMessage<std::logic_error>(testing::HasSubstr(mistake.first)));
    }
}

} // namespace
} // namespace formats::progs

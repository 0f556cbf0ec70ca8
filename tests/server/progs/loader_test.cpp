// Loading a program, and the entity records that it shapes.
#include "core/crc16.h"
#include "core/error.h"
#include "support/progs_fixture.h"

#include <gmock/gmock.h>

using namespace formats::progs;
using testing::HasSubstr;

namespace {

// Programs are built in memory and given to the loader, either whole or as a linked image that a
// test damages before it is written out. The later tests use a loaded program to allocate and
// release entities, where sv_state.time and the state of the entity table decide which record is
// handed out.
struct ProgsLoader : testing::Test, ProgsFixture {};

TEST_F(ProgsLoader, FallsBackToTheSecondNameAndKnowsBothSystemSets) {
    // With neither file present, the error names the second one tried.
    EXPECT_EQ(ErrorText<FatalError>(PR_LoadProgs), "PR_LoadProgs: couldn't load progs.dat");

    const Bytes standard = Program().Build();
    AddFile("progs.dat", standard);
    TakeOutput();
    PR_LoadProgs();
    // The CRC printed here is the checksum stored in the program, which identifies its system set.
    // The CRC checked below is computed over the bytes of the whole file.
    EXPECT_THAT(TakeOutput(), testing::AllOf(HasSubstr("game.dat not found"), HasSubstr("Mod. CRC is 5927\n")));
    EXPECT_TRUE(progs_standard_set);
    EXPECT_EQ(progs_file_crc, Crc16_OfBuffer(standard));

    Load(Program(SystemSet::Enhanced));
    EXPECT_FALSE(progs_standard_set);

    ProgramImage image = Program().Link();
    image.field_defs[1].saved = true;
    EXPECT_THAT(ErrorText<FatalError>([&] { Load(WriteProgram(image)); }), HasSubstr("DEF_SAVEGLOBAL"));
    // The field marked as saved is still in the image, so this error also shows that the checksum
    // is tested before the definitions.
    image.checksum = 5928;
    EXPECT_THAT(ErrorText<FatalError>([&] { Load(WriteProgram(image)); }), HasSubstr("not supported by engine"));
}

// Each row changes a copy of a sound image in one place, mostly by the smallest step that leaves a
// table.
TEST_F(ProgsLoader, RefusesWhateverLeadsOutsideTheTables) {
    using Image = ProgramImage;
    const Image sound = Program().Link();
    const int globals = static_cast<int>(sound.globals.size());
    const int statements = static_cast<int>(sound.statements.size());
    const std::pair<const char*, std::function<void(Image&)>> cases[] = {
        {"too few globals", [](Image& p) { p.globals.resize(91); }},
        {"too few entity fields", [](Image& p) { p.field_words = 100; }},
        {"too many entity fields", [](Image& p) { p.field_words = -1; }},
        {"an operand",
         [](Image& p) {
             p.statements[0] = {Op::AddF, 1, 1, -1};
         }},
        {"an operand",
         [&](Image& p) {
             // A vector takes three words, and only two are left from globals - 2 on.
             p.statements[0] = {Op::StoreV, 1, globals - 2};
         }},
        {"a branch",
         [](Image& p) {
             p.statements[0] = {Op::Goto, -1};
         }},
        {"a branch",
         [&](Image& p) {
             // Branches are relative, so from statement 0 this lands one past the last statement.
             p.statements[0] = {Op::IfNot, 1, statements};
         }},
        {"runs past its end", [](Image& p) { p.statements.push_back({Op::AddF}); }},
        {"a function outside", [&](Image& p) { p.functions[1].first_statement = statements; }},
        {"locals outside", [](Image& p) { p.functions[1].local_count = INT_MAX; }},
        {"locals outside",
         [&](Image& p) {
             p.functions[1] = {.parameter_start = globals - 2, .parameter_count = 1, .parameter_sizes{3}};
         }},
        {"too many parameters", [](Image& p) { p.functions[1].parameter_count = 9; }},
        {"too large", [](Image& p) { p.functions[1] = {.parameter_count = 1, .parameter_sizes{4}}; }},
        {"a name", [](Image& p) { p.functions[1].name = static_cast<int>(p.strings.size()); }},
        {"a definition",
         [](Image& p) {
             p.field_defs[1] = {ValueType::Vector, false, p.field_words - 2};
         }},
        {"a definition",
         [&](Image& p) {
             p.global_defs[1] = {ValueType::Float, false, globals};
         }},
    };
    for (const auto& test : cases) {
        Image image = sound;
        test.second(image);
        EXPECT_THAT(ErrorText<HostError>([&] { Load(WriteProgram(image)); }), HasSubstr(test.first));
    }

    const Bytes file = WriteProgram(sound);
    EXPECT_THAT(ErrorText<HostError>([&] { Load(ByteSpan(file).first(file.size() - 1)); }), HasSubstr("past its end"));
    // After all these failures no half-loaded program may remain: no entities are listed, the
    // profile prints nothing and entity 0 is refused.
    EXPECT_EQ(CoreFixture::Run("edicts; profile; edict 0"), "0 entities\nBad edict number\n");
}

TEST_F(ProgsLoader, OptionalFieldsAreReadOnlyWhereTheyExist) {
    Program standard;
    // Word 111 belongs to an unrelated field here. Its 7 must not be read as PullStrength, which
    // this program lacks, so that lookup gives 0.
    standard.PlaceField(Field<Float>{"unrelated"}, 111);
    const int alpha_word = standard.IndexOf(field::alpha);
    Load(standard);
    edict& entity = ED_Alloc();
    entity.Words()[111].Set(7.0f);
    entity.Words()[alpha_word].Set(0.5f);
    EXPECT_EQ(ED_GetExtra(entity, ExtraField::Alpha), 0.5f);
    EXPECT_EQ(ED_GetExtra(entity, ExtraField::PullStrength), 0);
    EXPECT_FALSE(ED_HasExtraField(ExtraField::Gravity));

    Load(Program(SystemSet::Enhanced));
    EXPECT_TRUE(ED_HasExtraField(ExtraField::PullStrength));
    EXPECT_FALSE(ED_HasExtraField(ExtraField::Alpha));

    // This image claims the enhanced set by its checksum but has only the fields of a standard
    // program, so the checksum alone must not make FadeMode exist.
    ProgramImage short_enhanced = Program().Link();
    short_enhanced.checksum = static_cast<int>(SystemSet::Enhanced);
    Load(WriteProgram(short_enhanced));
    EXPECT_FALSE(ED_HasExtraField(ExtraField::FadeMode));
}

// Early in a level a released record is handed out again at once, with its fields cleared. Later
// it has to rest: released at 10, it is still passed over at 10.5 and returns at 10.6.
TEST_F(ProgsLoader, AReleasedEntityRestsExceptEarlyInTheLevel) {
    Load(Program());
    edict& first = ED_Alloc();
    EXPECT_EQ(NUM_FOR_EDICT(first), 3);
    first.fields.health = 5;
    ED_Release(first);
    EXPECT_EQ(&ED_Alloc(), &first);
    EXPECT_EQ(first.fields.health, 0);

    sv_state.time = 10;
    ED_Release(first);
    sv_state.time = 10.5;
    EXPECT_NE(&ED_Alloc(), &first);
    sv_state.time = 10.6;
    EXPECT_EQ(&ED_Alloc(), &first);
}

// With the table full, the record released a moment ago goes first although it has not rested.
// Entity 20 follows for its effect and then 12 for its bouncing, so the order is by kind and not
// by number. Entities 10 and 11 are never given up, and the next request is fatal.
TEST_F(ProgsLoader, AFullLevelGivesUpItsLeastMissedEntitiesInOrder) {
    Load(Program());
    while (sv_edicts.count < MAX_EDICTS)
        ED_Alloc();
    sv_state.time = 100;
    sv_edicts[10].fields.move_type = MoveType::Toss;
    sv_edicts[11].fields.move_type = MoveType::Fly;
    sv_edicts[11].fields.effects.Set(8);
    sv_edicts[12].fields.move_type = MoveType::Bounce;
    sv_edicts[20].fields.effects.Set(16);
    ED_Release(sv_edicts[30]);
    sv_state.time = 100.1;

    for (const int expected : {30, 20, 12})
        EXPECT_EQ(NUM_FOR_EDICT(ED_Alloc()), expected);
    EXPECT_EQ(ErrorText<FatalError>(ED_Alloc), "ED_Alloc: no free edicts");
}

} // namespace

// The opcodes, calls, limits and error reports of the interpreter.
#include "core/error.h"
#include "server/progs/interpreter.h"
#include "support/progs_fixture.h"

#include <gmock/gmock.h>

using namespace formats::progs;
using testing::HasSubstr;

namespace {

// Operands for the hand-written statements. LoadMain adds both to every program it builds, and the
// tests set and read them from outside by name.
const Float number = Global<Float>("number");
const Vector result = Global<Vector>("result");

// Each test writes the body of Main, loads it as a program of its own and runs it. What Main
// computed is read back from the two globals, and what went wrong is read from the printed report.
struct Interpreter : testing::Test, ProgsFixture {
    void LoadMain(const Block& body) {
        Program program;
        program.Add(number);
        program.Add(result);
        program.Define("Main", [&] { body(); });
        Load(program);
    }

    // What the function printed on its way to "Program error".
    std::string Failure() {
        EXPECT_EQ(ErrorText<HostError>([&] { Execute("Main"); }), "Program error");
        // An error has to unwind the call stack, or the next Execute would start at a wrong depth.
        EXPECT_EQ(progs_depth, 0);
        return TakeOutput();
    }

    float NumberValue() { return GlobalNamed("number").As<float>(); }
    Vec3 ResultValue() { return GlobalNamed("result").As<Vec3>(); }
};

// Every row becomes a program with a single operation that writes to result. As result starts out
// as zero, a float operation must leave y and z at 0, so a row such as {12} also catches a write
// that is too wide.
TEST_F(Interpreter, ComputesEveryOperator) {
    // The vectors differ only in z, so a comparison that stops before the last component gives the
    // wrong answer. Their product is 1 + 4 + 15 = 20.
    const Vector u = Vec3{1, 2, 3}, v = Vec3{1, 2, 5};
    const Float two = 2, six = 6, zero = 0;
    const Callback some = Function<>("Some", [] {}), none;
    const struct {
        Op op;
        Expression a, b;
        Vec3 expected;
    } cases[] = {
        {Op::MulF, six, two, {12}},
        {Op::MulV, u, v, {20}},
        {Op::MulFV, two, u, {2, 4, 6}},
        {Op::MulVF, v, two, {2, 4, 10}},
        {Op::Div, six, two, {3}},
        {Op::Div, six, zero, {INFINITY}},
        {Op::AddF, six, two, {8}},
        {Op::AddV, u, v, {2, 4, 8}},
        {Op::SubF, two, six, {-4}},
        {Op::SubV, u, v, {0, 0, -2}},
        {Op::EqF, zero, Float(-0.0f), {1}},
        {Op::NeF, two, six, {1}},
        {Op::EqV, u, v, {0}},
        {Op::NeV, u, v, {1}},
        {Op::EqS, String("a"), String("a"), {1}},
        {Op::EqS, String("a"), String("ab"), {0}},
        {Op::NeS, String("a"), String("a"), {0}},
        {Op::NotS, String(""), zero, {1}},
        {Op::NotS, String("a"), zero, {0}},
        {Op::EqEnt, self, world, {1}},
        {Op::NeEnt, self, world, {0}},
        {Op::EqFnc, some, none, {0}},
        {Op::NeFnc, some, none, {1}},
        {Op::Le, two, two, {1}},
        {Op::Le, six, two, {0}},
        {Op::Ge, two, two, {1}},
        {Op::Ge, two, six, {0}},
        {Op::Lt, two, two, {0}},
        {Op::Lt, two, six, {1}},
        {Op::Gt, two, two, {0}},
        {Op::Gt, six, two, {1}},
        {Op::NotF, Float(-0.0f), zero, {1}},
        {Op::NotV, Vector(Vec3{0, 0, 1}), zero, {0}},
        {Op::NotV, Vector(), zero, {1}},
        {Op::NotEnt, world, zero, {1}},
        {Op::NotFnc, some, zero, {0}},
        {Op::And, two, zero, {0}},
        {Op::And, two, six, {1}},
        {Op::Or, zero, six, {1}},
        {Op::Or, zero, zero, {0}},
        {Op::BitAnd, Float(3.9f), two, {2}},
        {Op::BitOr, Float(5.5f), six, {7}},
    };
    for (const auto& test : cases) {
        LoadMain([&] { Emit(test.op, test.a, test.b, result); });
        Execute("Main");
        EXPECT_EQ(ResultValue(), test.expected) << "opcode " << static_cast<int>(test.op);
    }

    // For different strings NeS gives the order and not just 1: "apple" sorts before "pear", so
    // the value is negative.
    LoadMain([] { Emit(Op::NeS, String("apple"), String("pear"), number); });
    Execute("Main");
    EXPECT_LT(NumberValue(), 0);
}

// Covers a branch, stores and loads through entity fields, and State, all in one run.
TEST_F(Interpreter, BranchesOnBitsAndReachesEntityFields) {
    const Function<> next("Next", [] {});
    LoadMain([&] {
        // Negative zero has its sign bit set, so a test on bits takes the branch. The offset
        // counts from the If itself, and 2 skips the Return; a test on the float value would end
        // Main here.
        Emit(Op::If, Float(-0.0f), 2);
        Emit(Op::Return);
        self = builtin::NewEntity();
        self[field::velocity] = Vec3{1, 2, 3};
        self[field::classname] = "crate";
        self[field::owner] = self;
        self[field::health] = 40;
        // Reads through the owner link, which points back to the same entity.
        result = self[field::owner][field::velocity];
        // The comparison is true and counts as 1, which gives 40 + 1 = 41.
        number = self[field::health] + (self[field::classname] == "crate");
        // State sets the frame and the think function, and puts the next think a tenth of a second
        // ahead: 2 + 0.1 = 2.1.
        State(7, next);
    });
    progs_globals.time = 2;
    Execute("Main");

    const EdictFields& fields = progs_globals.self_entity->fields;
    EXPECT_EQ(ResultValue(), (Vec3{1, 2, 3}));
    EXPECT_EQ(NumberValue(), 41);
    EXPECT_EQ(fields.velocity, (Vec3{1, 2, 3}));
    EXPECT_EQ(fields.frame, 7);
    EXPECT_FLOAT_EQ(fields.next_think, 2.1f);
    EXPECT_EQ(fields.think.index, ED_FunctionByName("Next").index);
}

TEST_F(Interpreter, RecursionKeepsLocalsUpToThirtyOneCalls) {
    // A handle by name only, because sum cannot be used inside its own initializer.
    const Function<Vector(Float, Vector)> declared("Sum");
    const Function sum("Sum", [&](Float n, Vector step) {
        If(n == 0, [] { Return(Vec3{}); });
        return declared(n - 1, step) + step * n;
    });
    LoadMain([&] { result = sum(number, Vec3{1, 2, 3}); });

    // Counting down from 30 to 0 takes 31 calls of Sum, and Main makes 32, one too many. Starting
    // from 29 gives 31 calls in all, which just fits.
    GlobalNamed("number").Set(30.0f);
    EXPECT_THAT(Failure(),
                testing::EndsWith("   generated : Sum\n   generated : Main\n<NO FUNCTION>\nstack overflow\n"));
    GlobalNamed("number").Set(29.0f);
    Execute("Main");
    // The numbers 1 to 29 add up to 435, and step multiplies that by 1, 2 and 3. A parameter lost
    // in a deeper call would change the sum.
    EXPECT_EQ(ResultValue(), (Vec3{435, 870, 1305}));
}

// One hundred vectors make 300 words of locals a call, so their stack runs out before the call
// depth does. The message is matched with the word "locals" because the depth limit reports a
// plain "stack overflow".
TEST_F(Interpreter, TheLocalsStackHasAnEnd) {
    const Function<> itself("Main");
    LoadMain([&] {
        for (int i = 0; i < 100; ++i)
            static_cast<void>(Local(Vec3{}));
        itself();
    });
    EXPECT_THAT(Failure(), HasSubstr("locals stack overflow"));
}

// The 24999 turns run 99996 statements. Two of padding and the return make 99999, which passes,
// and a third padding statement makes the return number 100000, which fails. Main alone runs 3 *
// 24999 + 2 + 1 = 75000, and Leaf one a turn.
TEST_F(Interpreter, TheStatementLimitAndTheProfileAreExact) {
    const Function<> leaf("Leaf", [] {});
    const auto load = [&](int padding) { // 4 statements a turn, the padding, and the return
        LoadMain([&] {
            Emit(Op::SubF, number, Float(1), number);
            Emit(Op::Call0, leaf);
            // Jumps two statements back to the subtraction until number reaches 0.
            Emit(Op::If, number, -2);
            for (int i = 0; i < padding; ++i)
                Emit(Op::Goto, 1);
        });
        GlobalNamed("number").Set(24999.0f);
    };

    load(2);
    Execute("Main");
    EXPECT_EQ(CoreFixture::Run("profile"), "  75000 Main\n  24999 Leaf\n");
    // Printing the profile also clears its counters, so a second call has nothing to show.
    EXPECT_EQ(CoreFixture::Run("profile"), "");

    load(3);
    EXPECT_THAT(Failure(), HasSubstr("runaway loop error"));
    // Main is again at 75000 although it has one more statement: the one that hits the limit is
    // not counted.
    EXPECT_EQ(CoreFixture::Run("profile"), "  75000 Main\n  24999 Leaf\n");
}

// Raw bits are planted in number and then used as an entity, field, pointer, string or function.
// Entities and pointers are byte offsets into the entity array, which holds entities 0 to 2 here,
// so 3 * edict_size is the first offset beyond it. Other rows are misaligned, point in front of
// the fields, or leave a vector fewer than the three words it needs.
TEST_F(Interpreter, ForgedValuesEndInAProgramError) {
    const FieldValue health = field::health;
    // A program must be loaded before the next line, which depends on its field count.
    LoadMain([] {});
    const uint32_t fields = offsetof(edict, fields), last_field = fields + 4 * (progs_field_count - 1);
    const struct {
        const char* message;
        uint32_t forged;
        Block body;
    } cases[] = {
        {"bad entity value", 4, [&] { Emit(Op::LoadF, number, health, result); }},
        {"bad entity value", 3 * edict_size, [&] { Emit(Op::Address, number, health, result); }},
        {"bad entity value", ~0u, [] { builtin::FreeEntity(Entity(Expression(number))); }},
        {"bad entity value", 8, [] { Emit(Op::StoreEnt, number, self), Emit(Op::State); }},
        {"bad field value", progs_field_count - 2, [] { Emit(Op::LoadV, world, number, result); }},
        {"bad field value", ~0u, [] { Emit(Op::LoadF, world, number, result); }},
        {"bad pointer value", edict_size + fields - 4, [] { Emit(Op::StorePF, result, number); }},
        {"bad pointer value", fields + 2, [] { Emit(Op::StorePF, result, number); }},
        {"bad pointer value", last_field - 4, [] { Emit(Op::StorePV, result, number); }},
        {"bad pointer value", 3 * edict_size + fields, [] { Emit(Op::StorePF, result, number); }},
        {"bad string value", 1 << 20, [] { Emit(Op::NotS, number, 0, result); }},
        {"bad string value", 0x80000005, [] { Emit(Op::EqS, String("a"), number, result); }},
        {"bad function value", 9999, [] { Emit(Op::Call0, number); }},
        {"NULL function", 0, [] { Emit(Op::Call0, number); }},
        {"Bad opcode 66", 0, [] { Emit(Op{66}); }},
        {"Bad builtin call number", 0, [] { Builtin<void()>{120}(); }},
        {"unimplemented builtin", 0, [] { Builtin<void()>{119}(); }},
        {"assignment to world entity", 0, [] { world[field::health] = 1; }},
    };
    for (const auto& test : cases) {
        LoadMain(test.body);
        // Set after loading, for the row that expects a write to the world to be refused in an
        // active level.
        sv_state.state = LevelState::Active;
        // Writes the bits directly, since setting a number would convert it to a float.
        GlobalNamed("number").bits = test.forged;
        EXPECT_THAT(Failure(), HasSubstr(test.message)) << test.forged;
    }
    // A bad function index that comes from the engine itself is reported without the "Program
    // error" of a running program.
    EXPECT_EQ(ErrorText<HostError>([] { PR_ExecuteProgram({9999}); }), "PR_ExecuteProgram: NULL function");
}

// ServerError joins its arguments, names the calling function and prints the self entity, here
// number 0. The depth is looked at only after the next load.
TEST_F(Interpreter, ALevelStartsWithEmptyStacks) {
    LoadMain([] { builtin::ServerError("out of ", "luck"); });
    EXPECT_EQ(ErrorText<HostError>([&] { Execute("Main"); }), "Program error");
    EXPECT_THAT(TakeOutput(), testing::StartsWith("======SERVER ERROR in Main:\nout of luck\n\nEDICT 0:\n"));
    LoadMain([] {});
    EXPECT_EQ(progs_depth, 0);
}

TEST_F(Interpreter, TracesBetweenItsTwoBuiltins) {
    LoadMain([] {
        builtin::StatementTraceOn();
        Emit(Op::AddF, global::time, global::frame_time, global::coop);
        Emit(Op::IfNot, global::coop, 1);
        builtin::StatementTraceOff();
        Emit(Op::Goto, 1);
    });
    progs_globals.time = 1.5f;
    Execute("Main");
    const std::string trace = TakeOutput();
    // Tracing starts behind the call that turns it on. Sources are printed with their values but
    // the destination without one, and the branch then shows the 1.5 that the addition stored in
    // coop.
    EXPECT_THAT(trace,
                testing::StartsWith("ADD_F      31(time)  1.5        32(frame_time)  0.0  36(coop)             \n"
                                    "IFNOT      36(coop)  1.5        branch 1\nCALL0 "));
    // The call that ends the trace is still printed, but the statement after it is not.
    EXPECT_THAT(trace, testing::Not(HasSubstr("GOTO")));
}

} // namespace

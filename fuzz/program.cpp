// Loads any bytes as a program, runs its function Main, and saves what that left.
#include "fuzzer.h"

#include "core/error.h"
#include "core/host_state.h"
#include "server/progs/builtins/builtins.h"
#include "server/progs/entity_text.h"
#include "support/progs_fixture.h"

using namespace formats::progs;

namespace {

// Made on first use, so that it is destroyed before the engine's globals.
ProgsFixture& Fixture() {
    static ProgsFixture fixture;
    return fixture;
}

// Without the system's definitions, most mutations fall on code and values.
Bytes Lean(const Program& program) {
    // Only the two tables of definitions are cut, to their first 4 and 8 entries; the rest of the
    // linked image is written as it is.
    ProgramImage image = program.Link();
    image.global_defs.resize(4);
    image.field_defs.resize(8);
    return WriteProgram(image);
}

Bytes Calculation() {
    Program program;
    const Function scale("Scale", [](Vector v, Float by) { return v * by; });
    program.Define("Main", [&] {
        self = builtin::NewEntity();
        // The factor i | 1 is odd: 0 and 1 give 1, while 2 and 3 give 3. The loop thus covers bit
        // operations, a call with two arguments and a sum kept in a field.
        For(0, 4, [&](Float i) { self[field::origin] += scale(Vec3{1, 2, 3}, i | 1); });
        self[field::model] = builtin::StringKeep("*1");
        If(self[field::model] == "*1", [] { State(1, Callback()); });
    });
    return Lean(program);
}

Bytes CallOf(int builtin_number, const std::vector<Expression>& arguments) {
    Program program;
    program.Define("Main", [&] {
        // Many builtins act on self, so it is made a solid entity, flagged as on the ground and
        // placed in the world before the call.
        self = builtin::NewEntity();
        self[field::solid] = 2;
        self[field::flags] = FLAG_ON_GROUND;
        builtin::PlaceEntity(self, Vec3{0, 0, 24});
        // Calling by number with a plain list of arguments allows types and counts that the
        // builtin does not expect.
        detail::TypedCall<void>(detail::BuiltinFunction(builtin_number), arguments);
    });
    return Lean(program);
}

} // namespace

void Fuzz_Setup() {
    Fixture();
}

std::vector<Bytes> Fuzz_Seeds() {
    const Vector point = Vec3{1, 2, 3};
    const String text = "*1";
    std::vector<Bytes> seeds = {Calculation()};
    // Each builtin gets three seeds, whose first argument is an entity, a string or a vector, with
    // five, six and four arguments in all.
    for (int number = 1; number < NUM_BUILTINS; ++number) {
        seeds.push_back(CallOf(number, {self, point, text, self, Float(1)}));
        seeds.push_back(CallOf(number, {text, text, text, point, text, self}));
        seeds.push_back(CallOf(number, {point, point, point, self}));
    }
    return seeds;
}

void Fuzz_One(ByteSpan input) {
    try {
        Fixture().Load(input);
        // The mode follows from the input alone, so a finding can be repeated: 101 bytes run as a
        // dedicated server, 100 do not.
        sys_dedicated_mode = input.size() % 2 != 0;
        Fixture().Execute("Main");
        // The saved text is thrown away. Saving is here to read back every global and entity that
        // the program may have left in an odd state.
        ED_SaveGlobals();
        for (const edict& entity : ED_InUse())
            ED_SaveEdict(entity);
    } catch (const EngineError&) {
    }
}

// The interpreter on a loop of one call, a few float operations and a branch. interpreter.lua is the same loop.
#include "server/progs/program.h"
#include "support/progs_fixture.h"

#include <benchmark/benchmark.h>

using namespace formats::progs;

namespace {

constexpr int TURNS = 5000; // as many as stay within the statement limit

Program LoopProgram() {
    Program program;
    const Function blend("Blend", [](Float a, Float b) { return a * 0.5 + b; });
    program.Define("Loop", [&] {
        const Float sum = Local(0);
        For(0, TURNS, [&](Float turn) {
            sum = blend(sum, turn) * 0.25 + 1;
            If(sum > 100, [&] { sum -= 100; });
        });
        Global<Float>("result") = sum;
    });
    return program;
}

void InterpreterLoop(benchmark::State& state) {
    ProgsFixture fixture;
    fixture.Load(LoopProgram());
    const FunctionRef loop = ED_FunctionByName("Loop");
    for ([[maybe_unused]] auto iteration : state)
        PR_ExecuteProgram(loop);

    double statements = 0;
    for (const ProgsFunction& function : progs_functions)
        statements += static_cast<double>(function.profile);
    using benchmark::Counter;
    state.counters["statements"] = Counter(statements, Counter::kIsRate);
    state.counters["turn"] = Counter(TURNS, Counter::kIsIterationInvariantRate | Counter::kInvert);
    state.counters["result"] = fixture.GlobalNamed("result").As<float>();
}
BENCHMARK(InterpreterLoop);

} // namespace

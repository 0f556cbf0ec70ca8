// Look-ups by name among few and many entries, and the rate of console lines.
#include "core/command.h"
#include "core/command_buffer.h"
#include "core/files/file_system.h"
#include "core/text.h"
#include "formats/pack.h"
#include "support/core_fixture.h"

#include <benchmark/benchmark.h>

namespace {

// Times look-ups of generated names in three engine tables, with few entries and with many. One
// generator makes the names and one template runs the timed loop, so the file, command and cvar
// benchmarks differ only in what they register first and look up afterwards. The last benchmark
// takes the same names through the command buffer instead, as a script of cvar settings.
std::vector<std::string> Names(int64_t count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; i++)
        names.push_back(Com_Format("name_%05i", i));
    return names;
}

template <class Action>
void CycleThrough(benchmark::State& state, const std::vector<std::string>& names, Action action) {
    size_t next = 0;
    for ([[maybe_unused]] auto turn : state)
        action(names[next++ % names.size()]);
}

void FindPackedFile(benchmark::State& state) {
    constexpr size_t FILES_A_PACK = 2000;
    CoreFixture core({}, false);
    const std::vector<std::string> names = Names(state.range());
    // Spreads the names over packs of at most 2000 files, each named after its first index: 10000
    // names give pak0.pak, pak2000.pak and so on up to pak8000.pak, while 10 names fit in
    // pak0.pak.
    for (size_t first = 0; first < names.size(); first += FILES_A_PACK) {
        formats::Files files;
        for (size_t i = first; i < std::min(first + FILES_A_PACK, names.size()); i++)
            files[names[i]] = {0};
        core.AddFile(Com_Format("pak%zu.pak", first), formats::WritePack(files));
    }
    core.Mount();
    CycleThrough(state, names, [](const std::string& name) { benchmark::DoNotOptimize(COM_FindFile(name)); });
}
BENCHMARK(FindPackedFile)->Arg(10)->Arg(10000)->Iterations(500'000);

void RunCommand(benchmark::State& state) {
    const CoreFixture core;
    const std::vector<std::string> names = Names(state.range());
    for (const std::string& name : names)
        Cmd_AddCommand(name.c_str(), [] {});
    CycleThrough(state, names, [](const std::string& name) { Cmd_RunLine(name); });
}
BENCHMARK(RunCommand)->Arg(10)->Arg(10000)->Iterations(2'000'000);

void FindCvar(benchmark::State& state) {
    const CoreFixture core({"-zone", "4096"});
    const std::vector<std::string> names = Names(state.range());
    for (const std::string& name : names)
        Cvar_Assign(name, "0");
    CycleThrough(state, names, [](const std::string& name) { benchmark::DoNotOptimize(Cvar_Lookup(name)); });
}
BENCHMARK(FindCvar)->Arg(10)->Arg(10000)->Iterations(5'000'000);

void CommandLines(benchmark::State& state) {
    const CoreFixture core;
    const std::vector<std::string> names = Names(500);
    std::string script;
    for (const std::string& name : names) {
        Cvar_Assign(name, "0");
        // Two different values for each cvar make every line a real change: a turn leaves 20
        // behind, so the next turn's 1.5 differs again.
        script += name + " 1.5\n" + name + " 20\n";
    }
    for ([[maybe_unused]] auto turn : state) {
        Cbuf_AddText(script);
        Cbuf_RunLines();
    }
    // 500 names with two lines each make 1000 lines a turn, so the rate is in lines and not in
    // whole scripts.
    state.SetItemsProcessed(state.iterations() * 2 * std::ssize(names));
}
BENCHMARK(CommandLines)->Iterations(3000);

} // namespace

// Runs each benchmark in a process of its own, because the engine can be brought up only once in a process. For the
// same reason a benchmark that makes a fixture keeps it in a static, or fixes its number of iterations.
#include "support/engine_process.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <sstream>

namespace {

constexpr std::string_view IN_THIS_PROCESS = "--in_this_process";
constexpr double MAX_SECONDS = 600;

struct Outcome {
    bool succeeded;
    std::string output;
};

Outcome RunChild(std::vector<std::string> command, const std::string& last_switch) {
    command[0] = BuildPath("zelvo_bench");
    command.insert(command.end(), {last_switch, std::string(IN_THIS_PROCESS)});
    ChildProcess child(command);
    const bool succeeded = child.WaitForExit(MAX_SECONDS) == 0;
    return {succeeded, child.Output()};
}

} // namespace

int main(int count, char** words) {
    if (words[count - 1] == IN_THIS_PROCESS) {
        benchmark::Initialize(&--count, words);
        return !benchmark::ReportUnrecognizedArguments(count, words) && benchmark::RunSpecifiedBenchmarks() > 0 ? 0 : 1;
    }

    const std::vector<std::string> command(words, words + count);
    const Outcome listing = RunChild(command, "--benchmark_list_tests");
    if (!listing.succeeded) {
        std::fputs(listing.output.c_str(), stderr);
        return 1;
    }

    bool succeeded = true;
    std::istringstream names(listing.output);
    for (std::string name; std::getline(names, name);) {
        const Outcome outcome = RunChild(command, "--benchmark_filter=^" + name + "$");
        std::puts(outcome.output.c_str());
        succeeded &= outcome.succeeded;
    }
    return succeeded ? 0 : 1;
}

// A program run as a child process with pipes for its input and output: the real executable, or a tool beside it.
#pragma once

#include "support/files.h"

#include <optional>
#include <vector>

class ChildProcess {
public:
    // `environment` holds NAME=value entries to add, and plain names to remove. The child dies with this process.
    explicit ChildProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void Send(std::string_view text);
    void CloseInput();
    void Signal(int number);
    // Kills the processes that the child started, which outlive it when it is a tracer that lets them go as it ends.
    void KillItsChildren();
    int Pid() const { return pid; }

    // Reads on until `text` appears after the previous match. False when the output or the time ends first.
    bool WaitFor(std::string_view text, double seconds = 30);

    // Reads to the end. Returns the exit status, 128 + the signal that ended it, or nothing if it is still running.
    std::optional<int> WaitForExit(double seconds = 30);

    // Standard output and standard error, as far as they have been read.
    const std::string& Output() const { return output; }

private:
    bool ReadMore(double deadline);

    int pid = -1, input_pipe = -1, output_pipe = -1;
    std::optional<int> status;
    std::string output;
    size_t matched = 0;
};

// Changes this process's environment by entries like a ChildProcess's.
void AdoptEnvironment(const std::vector<std::string>& entries);

// The command line of the engine in the build folder.
std::vector<std::string> EngineCommand(const std::string& base_directory, const std::vector<std::string>& switches);

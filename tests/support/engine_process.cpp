// A program run as a child process.
#include "support/engine_process.h"

#include <array>
#include <chrono>
#include <csignal>
#include <fstream>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// These follow the shell: a child ended by SIGTERM, number 15, reports 128 + 15 = 143, and a
// command that could not be run reports 127.
constexpr int SIGNAL_STATUS = 128, NOT_STARTED_STATUS = 127;

// Not Sys_Seconds, which a test may have replaced.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs in the forked child and never returns. The command is taken by value because execvp wants
// pointers to writable characters.
[[noreturn]] void BecomeChild(std::vector<std::string> command, const std::vector<std::string>& environment, int in,
                              int out) {
    // The request outlasts the exec, so the program itself gets SIGTERM when its parent ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The copies made by dup2 lack the close-on-exec flag, so these three stay open in the new
    // program while the pipe's own numbers close.
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    // Done before execvp, so a changed PATH also decides where the program is found.
    AdoptEnvironment(environment);
    std::vector<char*> arguments;
    for (std::string& word : command)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    execvp(arguments[0], arguments.data());
    // Reached just when the exec failed. _exit skips the exit handlers and stream buffers that the
    // fork copied from the parent.
    _exit(NOT_STARTED_STATUS);
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
    // Otherwise writing to a child that has gone would kill this process. Now the write fails and
    // Send throws.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    // Close-on-exec keeps a later child from inheriting these ends. If it held the input's write
    // end, CloseInput would not give this child an end of file.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || (pid = fork()) < 0)
        throw std::runtime_error("cannot start " + command[0]);
    if (pid == 0)
        BecomeChild(command, environment, in[0], out[1]);
    // The parent drops the child's ends. With out[1] still open here, a read would never see the
    // end of the output.
    close(in[0]);
    close(out[1]);
    input_pipe = in[1];
    output_pipe = out[0];

    // A child that nobody reads from for a while must not block on its output.
    fcntl(output_pipe, F_SETPIPE_SZ, 1 << 20);
}

ChildProcess::~ChildProcess() {
    // A child that ignores SIGTERM for five seconds is killed. If the first signal worked, status
    // is set and the second round does nothing.
    for (int number : {SIGTERM, SIGKILL}) {
        Signal(number);
        WaitForExit(5);
    }
    CloseInput();
    close(output_pipe);
}

void ChildProcess::Send(std::string_view text) {
    if (write(input_pipe, text.data(), text.size()) != std::ssize(text))
        throw std::runtime_error("the child no longer reads its input; it printed:\n" + output);
}

void ChildProcess::CloseInput() {
    if (input_pipe >= 0)
        close(input_pipe);
    // The destructor calls this again, and -1 keeps it from closing a number that may by then
    // belong to another file.
    input_pipe = -1;
}

void ChildProcess::Signal(int number) {
    // Once the status is known, the process has been reaped and its number may belong to another
    // one.
    if (!status)
        kill(pid, number);
}

void ChildProcess::KillItsChildren() {
    if (status)
        return;
    // The kernel lists the children of the main thread here, as process numbers separated by
    // spaces.
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    for (int child = 0; children >> child;)
        kill(child, SIGKILL);
}

bool ChildProcess::ReadMore(double deadline) {
    pollfd readable{output_pipe, POLLIN};
    const double left = deadline - Now();
    // The added millisecond rounds up: with 0.0004 seconds left, the cast gives 0 and poll would
    // return at once, while 1 makes it wait.
    if (left <= 0 || poll(&readable, 1, static_cast<int>(left * 1000) + 1) <= 0)
        return false;
    std::array<char, 65536> buffer;
    const ssize_t count = read(output_pipe, buffer.data(), buffer.size());
    if (count > 0)
        output.append(buffer.data(), count);
    return count > 0;
}

bool ChildProcess::WaitFor(std::string_view text, double seconds) {
    const double deadline = Now() + seconds;
    // What has been searched is not searched again, so that megabytes of output are read at the speed they come.
    for (size_t from = matched;;) {
        if (const size_t found = output.find(text, from); found != std::string::npos) {
            matched = found + text.size();
            return true;
        }
        // The last text.size() - 1 characters are searched again, since a match may straddle two
        // reads. For a text of 5 characters and 100 of output, the next search starts at 96. The
        // max keeps it from going back before the previous match.
        from = std::max(from, output.size() - std::min(output.size(), text.size() - 1));
        if (!ReadMore(deadline))
            return false;
    }
}

std::optional<int> ChildProcess::WaitForExit(double seconds) {
    const double deadline = Now() + seconds;
    // Output is read before the child is asked after, so it cannot block on a full pipe and what
    // it printed last is collected. After the end of the output ReadMore returns at once, and the
    // short sleep keeps the loop from spinning until the exit.
    while (!status) {
        if (ReadMore(deadline))
            continue;
        if (int result = 0; waitpid(pid, &result, WNOHANG) == pid)
            status = WIFEXITED(result) ? WEXITSTATUS(result) : SIGNAL_STATUS + WTERMSIG(result);
        else if (Now() > deadline)
            break;
        else
            usleep(1000);
    }
    return status;
}

void AdoptEnvironment(const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        // The first equals sign splits the entry, so A=b=c sets A to b=c. A lone A removes the
        // variable, while A= sets it to nothing.
        if (const size_t equals = entry.find('='); equals != std::string::npos)
            setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), true);
        else
            unsetenv(entry.c_str());
    }
}

std::vector<std::string> EngineCommand(const std::string& base_directory, const std::vector<std::string>& switches) {
    std::vector<std::string> command{BuildPath("zelvo"), "-basedir", base_directory};
    command.insert(command.end(), switches.begin(), switches.end());
    return command;
}

// The process and the machine it runs on.
#include "platform/process.h"

#include <atomic>
#include <csignal>

#include <unistd.h>

namespace {

std::atomic<bool> exit_requested = false;

} // namespace

PhysicalMemory Sys_PhysicalMemory() {
    const int64_t page = sysconf(_SC_PAGESIZE);
    return {sysconf(_SC_AVPHYS_PAGES) * page, sysconf(_SC_PHYS_PAGES) * page};
}

void Sys_CatchSignals() {
    for (int number : {SIGINT, SIGTERM})
        std::signal(number, [](int) { exit_requested = true; });
    // SIGTTIN would stop a server that was sent to the background as soon as it looked at its terminal.
    for (int number : {SIGPIPE, SIGXFSZ, SIGTTIN})
        std::signal(number, SIG_IGN);
}

bool Sys_ExitRequested() {
    return exit_requested;
}

InterruptibleWait::InterruptibleWait()
    : interrupt_handler(std::signal(SIGINT, SIG_DFL)), terminate_handler(std::signal(SIGTERM, SIG_DFL)) {}

InterruptibleWait::~InterruptibleWait() {
    std::signal(SIGINT, interrupt_handler);
    std::signal(SIGTERM, terminate_handler);
}

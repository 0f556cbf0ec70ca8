// What a parent process shares with us through inherited descriptors.
#include "platform/shared_block.h"

#include <cerrno>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// Maps the whole file behind an inherited descriptor for as long as the object lives, and wraps
// eventfd counters as events that processes can signal and wait for.
SharedBlock::SharedBlock(int descriptor) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        return;
    const auto size = static_cast<size_t>(status.st_size);
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    if (memory != MAP_FAILED)
        contents = {static_cast<uint8_t*>(memory), size};
}

SharedBlock::~SharedBlock() {
    if (!contents.empty())
        munmap(contents.data(), contents.size());
}

int Sys_CreateEvent() {
    return eventfd(0, EFD_CLOEXEC);
}

void Sys_CloseEvent(int event) {
    close(event);
}

void Sys_SignalEvent(int event) {
    eventfd_write(event, 1);
}

bool Sys_WaitForEvent(int event, int cancel) {
    // Both descriptors are polled without a timeout, and a wait that a signal handler interrupts
    // starts again.
    pollfd events[] = {{event, POLLIN}, {cancel, POLLIN}};
    while (poll(events, 2, -1) < 0)
        if (errno != EINTR)
            return false;
    eventfd_t count = 0;
    // `cancel` wins when both are signalled, and `event` then stays unread, so a later wait still
    // finds it.
    return events[1].revents == 0 && eventfd_read(event, &count) == 0;
}

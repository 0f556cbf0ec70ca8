// The console bridge: a thread through which a parent process types at a dedicated server's console and reads its
// screen. It touches no engine state.
#pragma once

#include <thread>

// Serves requests while it lives.
class ConBridge {
public:
    // Does nothing unless -HFILE, -HPARENT and -HCHILD all name descriptors.
    ConBridge();
    ~ConBridge();
    ConBridge(const ConBridge&) = delete;
    ConBridge& operator=(const ConBridge&) = delete;

private:
    int conbridge_done_event = -1;
    std::thread thread;
};

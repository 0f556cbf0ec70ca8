// The whole engine in the test's own process, with frames that pass when the test says so.
#pragma once

#include "support/game_session.h"

// A process makes one. It runs a copy of the sample game, and opens a window unless the switches hold "-dedicated".
class HostFixture {
public:
    static constexpr double PASS_SECONDS = 0.05;

    explicit HostFixture(std::vector<std::string> switches);
    ~HostFixture();

    // Runs console text in one pass of the main loop, and returns what that printed.
    std::string Pass(std::string_view text = "", double elapsed = PASS_SECONDS);

private:
    TempDir dir;
    std::optional<VirtualDisplay> display;
};

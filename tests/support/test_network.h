// Two hosts on a network of their own, so that a test can broadcast without reaching anything real.
#pragma once

#include "support/engine_process.h"

#include <array>
#include <memory>

class TestNetwork {
public:
    static constexpr std::array<const char*, 2> ADDRESSES{"10.99.0.1", "10.99.0.2"};

    // Null where network namespaces cannot be made; the test should say that it was skipped.
    static std::unique_ptr<TestNetwork> Create();

    // The command line that runs `command` on host 0 or 1.
    std::vector<std::string> On(int host, const std::vector<std::string>& command) const;

private:
    TestNetwork() = default;

    // Each keeps one namespace alive.
    std::array<std::unique_ptr<ChildProcess>, 2> keepers;
};

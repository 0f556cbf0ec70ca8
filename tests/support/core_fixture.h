// The core, brought up over a temporary game directory, with everything it prints kept for the test.
#pragma once

#include "support/files.h"

#include <vector>

// The engine's state is global: a process makes one of these, and then sets up whatever else it needs.
class CoreFixture {
public:
    // Memory, commands, the console and the host's shared cvars; the search path is dir/vq1 unless `mount` is false.
    explicit CoreFixture(const std::vector<std::string>& args = {}, bool mount = true);
    ~CoreFixture();

    // Builds the search path, for a fixture made without: packs are only found now.
    void Mount();

    // A loose file of the game directory.
    void AddFile(std::string_view name, ByteSpan contents) const;
    void AddFile(std::string_view name, std::string_view text) const { AddFile(name, AsBytes(text)); }
    std::string ReadFile(std::string_view name) const;

    // Returns what was printed since the last call, up to a megabyte.
    std::string TakeOutput();

    // Runs console text through the command buffer, and returns what that printed.
    std::string Run(std::string_view text);

    TempDir dir;
};

// The text of the error of type E that `action` throws, or "" when it throws none.
template <class E, class Action>
std::string ErrorText(Action action) {
    try {
        action();
    } catch (const E& error) {
        return error.what();
    }
    return "";
}

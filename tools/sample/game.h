// The sample game as a set of files, and its installation into a game directory.
#pragma once

#include "formats/pack.h"

namespace sample {

// Paths are relative to the game directory.
struct Game {
    formats::Files packed;
    formats::Files loose;    // what the engine lists or streams from the directory: maps, music
    formats::Files settings; // what the player or the engine may change: written only where missing
};

inline Bytes TextFile(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// The same bytes every time.
Game GenerateGame();

// Removes nothing, and replaces only the pack and the loose files. Throws when it cannot write.
void InstallGame(const Game& game, const std::string& directory);

} // namespace sample

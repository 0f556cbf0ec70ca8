// zelvo-sample: writes the sample game into a game directory.
#include "sample/game.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

// Expects one argument, generates the game and installs it in that directory. An exception derived
// from std::exception is printed to stderr and gives a failing exit status.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: zelvo-sample GAME_DIRECTORY\n", stderr);
        return EXIT_FAILURE;
    }
    try {
        sample::InstallGame(sample::GenerateGame(), argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zelvo-sample: %s\n", error.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

// Fuzzes the map loader.
#include "fuzzer.h"

#include "support/hand_files.h"
#include "support/loader_fuzzing.h"

// Hands each input to the loader as the model itself. The seeds are two plain maps and one with an
// entity text and textures whose names begin with special characters, so that mutation starts
// close to that handling.
void Fuzz_Setup() {
    Fuzz_Core();
}

std::vector<Bytes> Fuzz_Seeds() {
    HandMap animated;
    animated.SetTextures({HandMiptex("+0a"), HandMiptex("sky"), HandMiptex("+1a"), HandMiptex("*waterfx123")});
    animated.lumps[HandMap::Entities] = formats::ByteWriter().String(R"({ "wad" "a;b/c" "sky" "d" })");
    return {HandMap(29).File(), HandMap(30).File(), animated.File()};
}

void Fuzz_One(ByteSpan input) {
    Fuzz_LoadModel(input);
}

// Fuzzes the sprite loader.
#include "fuzzer.h"

#include "support/hand_files.h"
#include "support/loader_fuzzing.h"

// Passes each input to the loader as the model itself, starting from one hand-made sprite.
void Fuzz_Setup() {
    Fuzz_Core();
}

std::vector<Bytes> Fuzz_Seeds() {
    return {HandSprite()};
}

void Fuzz_One(ByteSpan input) {
    Fuzz_LoadModel(input);
}

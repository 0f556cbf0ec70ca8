// Fuzzes the coloured light file beside a sound map.
#include "fuzzer.h"

#include "support/hand_files.h"
#include "support/loader_fuzzing.h"

void Fuzz_Setup() {
    Fuzz_Core();
}

std::vector<Bytes> Fuzz_Seeds() {
    return {formats::ByteWriter().Text("ZLIT").I32(1).Zeros(HandMap::SAMPLE_COUNT * 3).bytes};
}

void Fuzz_One(ByteSpan input) {
    static const Bytes map = HandMap().File();
    Fuzz_Core().AddFile("model.lit", input);
    Fuzz_LoadModel(map);
}

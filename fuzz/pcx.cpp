// Fuzzes the PCX reader.
#include "fuzzer.h"

#include "formats/image.h"
#include "resources/image.h"
#include "support/loader_fuzzing.h"

// Gives each input straight to the PCX reader with no guard around it, so whatever it throws is a
// finding.
void Fuzz_Setup() {
    Fuzz_Core();
}

std::vector<Bytes> Fuzz_Seeds() {
    return {formats::WritePcx({9, 4, 200}, {})};
}

void Fuzz_One(ByteSpan input) {
    Image_ReadPCX(input, "image");
}

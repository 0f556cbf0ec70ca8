// Fuzzes the PNG reader.
#include "fuzzer.h"

#include "formats/image.h"
#include "resources/image.h"
#include "support/loader_fuzzing.h"

// Gives each input straight to the PNG reader, also unguarded: damaged images must be turned down
// without an exception.
void Fuzz_Setup() {
    Fuzz_Core();
}

std::vector<Bytes> Fuzz_Seeds() {
    return {formats::WritePng({9, 4})};
}

void Fuzz_One(ByteSpan input) {
    Image_ReadPNG(input, "image");
}

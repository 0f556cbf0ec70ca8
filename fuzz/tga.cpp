// Fuzzes the TGA reader.
#include "fuzzer.h"

#include "formats/image.h"
#include "resources/image.h"
#include "support/loader_fuzzing.h"

// Reads each input as a TGA image and allows it to be refused. One of the seeds is run-length
// coded and has no alpha.
void Fuzz_Setup() {
    Fuzz_Core();
}

std::vector<Bytes> Fuzz_Seeds() {
    return {formats::WriteTga({3, 2}), formats::WriteTga({9, 4}, {.alpha = false, .run_length = true})};
}

void Fuzz_One(ByteSpan input) {
    Fuzz_AllowRefusal([&] { LoadTGA(input, "image"); });
}

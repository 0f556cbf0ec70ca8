// The libFuzzer entry points, shared by every target.
#include "fuzzer.h"

#include "support/files.h"

#include <cstdlib>

// Setup runs before the seeds are asked for, because a target may build them from what setup made,
// as the save game target does. Seeds are written as seed0, seed1 and so on, and each input then
// goes to the target unchanged.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz_Setup();
    if (const char* folder = std::getenv("ZELVO_FUZZ_SEEDS")) {
        int number = 0;
        for (const Bytes& seed : Fuzz_Seeds())
            WriteFile(std::string(folder) + "/seed" + std::to_string(number++), seed);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz_One({data, size});
    return 0;
}

// Fuzzes pack archives.
#include "fuzzer.h"

#include "core/files/pack.h"
#include "formats/pack.h"
#include "support/loader_fuzzing.h"

// Writes each input to disk as input.pak, opens it as a pack and reads every listed file to its
// end, so that contents are tried as well as the directory.
void Fuzz_Setup() {
    Fuzz_Core();
}

std::vector<Bytes> Fuzz_Seeds() {
    return {formats::WritePack({{"a", Bytes(5, 1)}, {"maps/b.bsp", Bytes(9, 2)}})};
}

void Fuzz_One(ByteSpan input) {
    Fuzz_Core().dir.Write("input.pak", input);
    Fuzz_AllowRefusal([] {
        std::vector<packfile> files = COM_OpenPack(Fuzz_Core().dir.Path("input.pak")).value();
        for (packfile& file : files)
            file.contents.ReadRest();
    });
}

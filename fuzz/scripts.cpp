// Fuzzes texture scripts and model scripts.
#include "fuzzer.h"

#include "platform/batch.h"
#include "resources/model.h"
#include "resources/mscript.h"
#include "resources/picture.h"
#include "resources/rscript.h"
#include "support/loader_fuzzing.h"

// Stores each input as both the texture script and the model script, loads the two, then looks up
// one entry of each and draws with the texture's. The seed defines "a" for textures and "b" for
// models, the names looked up afterwards.
void Fuzz_Setup() {
    Fuzz_Core();
}

std::vector<Bytes> Fuzz_Seeds() {
    const ByteSpan text =
        AsBytes("a { turb 1 2 turbvert 1 2 3 4 scroll 1 1 stage b anim 2 x y set animtime 0.1 } "
                "b { map x detail x 2 grass progs/fx_a 1 smokefire 1 2 corona 9 glow 1 1 1 1 use_SUN }");
    return {Bytes(text.begin(), text.end())};
}

void Fuzz_One(ByteSpan input) {
    Fuzz_Core().AddFile("scripts/textures.txt", input);
    Fuzz_Core().AddFile("scripts/models.txt", input);
    RScript_LoadFile();
    MScript_LoadFile();

    Model model;
    MScript_FindByName("b", model);
    // Drawing puts the parsed values to use, which loading alone would not do.
    Fuzz_AllowRefusal([] { RScript_DrawPic(0, 0, {8, 8, 1, RScript_FindByName("a")}, {}); });
}

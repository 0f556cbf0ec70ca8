// Fuzzes both kinds of WAD archive, and the pictures and textures in them.
#include "fuzzer.h"

#include "core/memory/hunk.h"
#include "formats/wad.h"
#include "resources/wad.h"
#include "support/hand_files.h"
#include "support/loader_fuzzing.h"

void Fuzz_Setup() {
    Fuzz_Core();
}

std::vector<Bytes> Fuzz_Seeds() {
    return {formats::WriteWad2({{"a", formats::LumpType::Picture, formats::WriteLmp({4, 4})}}),
            formats::WriteWad3({{"a", formats::LumpType::MipTexture, HandMiptex("{a")}})};
}

void Fuzz_One(ByteSpan input) {
    Fuzz_Core().AddFile("input.wad", input);
    W_LoadTextureWadFile("input.wad");
    W_GetTexture("a");

    const HunkScope scope;
    Fuzz_AllowRefusal([] {
        W_LoadWadFile("input.wad");
        Image_ToRGBA(W_ViewPicture(W_LumpData("a"), "a"));
    });
}

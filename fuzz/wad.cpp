// Fuzzes both kinds of WAD archive, and the pictures and textures in them.
#include "fuzzer.h"

#include "core/memory/hunk.h"
#include "formats/wad.h"
#include "resources/wad.h"
#include "support/hand_files.h"
#include "support/loader_fuzzing.h"

#include <sys/resource.h>

#include <algorithm>

namespace {

// Each input is a new archive, which stays open while the directory holds a name from it, and the directory holds up to
// 16,384 names: more than a user's usual limit of open files. The limit is raised as far as the system allows.
void AllowAnOpenArchivePerTexture() {
    constexpr rlim_t WANTED = 16384 + 1024;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < WANTED) {
        limit.rlim_cur = std::min(WANTED, limit.rlim_max);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace

void Fuzz_Setup() {
    AllowAnOpenArchivePerTexture();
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

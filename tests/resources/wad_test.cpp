// WAD archives and 2D pictures.
#include "fixture.h"

#include "formats/wad.h"
#include "platform/files.h"
#include "resources/picture.h"
#include "resources/wad.h"

namespace {

using Wads = Resources;
using Pictures = Resources;

// An archive of one lump, laid out by hand.
Bytes OneLump(std::string_view kind, std::string_view name, const Bytes& lump) {
    // The layout is a 12-byte header (id, lump count 1, table offset), then the lump, then the
    // table, so the table starts at 12 + size.
    const int64_t size = std::ssize(lump);
    formats::ByteWriter out;
    out.Text(kind).I32(1).I32(12 + size).Append(lump);
    // The table entry takes 32 bytes: the lump's offset 12, its size twice, a type byte, three
    // zero bytes and a name field of 16. Tests that patch an archive by offset rely on this
    // layout.
    return out.I32(12).I32(size).I32(size).U8('B').Zeros(3).Name(name, 16).bytes;
}

// The stored name fills all 16 characters, so a query of 18 matches by its first 16, whatever
// their case. A query of 15 lacks the last underscore and has to fail.
TEST_F(Wads, LumpsAreFoundOverSixteenCharactersInAnyCase) {
    // The lump is a picture: width 2 and height 1 as little-endian integers, then the two pixels 5
    // and 6.
    AddFile("gfx.wad", OneLump("WAD2", "Sixteen_Letters_", {2, 0, 0, 0, 1, 0, 0, 0, 5, 6}));
    W_LoadWadFile("gfx.wad");
    EXPECT_THAT(W_ViewPicture(W_LumpData("SIXTEEN_letters_on"), "a").bytes, ElementsAre(5, 6));
    EXPECT_EQ(ErrorText<FatalError>([] { W_LumpData("sixteen_letters"); }), "W_GetLumpinfo: sixteen_letters not found");

    // The same load runs against a missing file, a wrong id and a bad offset in turn, as AddFile
    // changes what b.wad holds.
    const auto load = [] { W_LoadWadFile("b.wad"); };
    EXPECT_EQ(ErrorText<FatalError>(load), "W_LoadWadFile: couldn't load b.wad");
    AddFile("b.wad", OneLump("WAD3", "a", {}));
    EXPECT_EQ(ErrorText<FatalError>(load), "Wad file b.wad doesn't have WAD2 id\n");
    Bytes outside = OneLump("WAD2", "a", {});
    // With an empty lump the table begins at byte 12, so this sets the lump's offset. The file is
    // 12 + 32 = 44 bytes long, and 45 lies just past its end.
    Patch(outside, 12, 45);
    AddFile("b.wad", outside);
    EXPECT_EQ(ErrorText<HostError>(load), "b.wad is damaged: data past its end");
}

TEST_F(Wads, TheLatestArchiveWinsAndOnlyBracedNamesHaveHoles) {
    AddFile("a.wad", OneLump("WAD3", "GRATE", HandMiptex("grate", 16, 255)));
    // Both lumps have the same name but for case. The brace is in the miptex's own name, and it
    // alone decides whether index 255 becomes an empty texel.
    AddFile("b.wad", OneLump("WAD3", "grate", HandMiptex("{grate", 16, 255)));
    EXPECT_FALSE(W_GetTexture("grate"));
    W_LoadTextureWadFile("a.wad");
    EXPECT_EQ(W_GetTexture("Grate").value().texels[0], (Texel{255, 1, 2, 255}));
    W_LoadTextureWadFile("b.wad");
    EXPECT_EQ(W_GetTexture("grate").value().texels[0], Texel{});
}

TEST_F(Wads, BadArchivesAreReportedAndNoneLeaksAStream) {
    const Bytes sound = OneLump("WAD3", "a", HandMiptex("a"));
    // Offsets 0, 4 and 8 are the header's id, count and table offset. A count of 2 asks for 64
    // bytes of table where 32 exist. 12 + 16 is the width after the miptex's name, and size - 32
    // is the entry's lump offset.
    const std::tuple<size_t, int, const char*> cases[] = {
        {0, 0, "doesn't have WAD3 id"},      {4, 0, "invalid number of lumps (0)"},
        {4, 2, "unable to read lump table"}, {8, -1, "unable to seek"},
        {12 + 16, 64, "corrupt WAD3 file"},  {sound.size() - 32, -5, "corrupt WAD3 file"},
    };
    AddFile("a.wad", sound);
    W_LoadTextureWadFile("a.wad");
    // Counted after a sound load, so whatever a load keeps open is already in the number that the
    // bad ones must not raise.
    const size_t open_files = Sys_ListDirectory("/proc/self/fd").size();
    for (const auto& [offset, value, line] : cases) {
        Bytes file = sound;
        Patch(file, offset, value);
        AddFile("a.wad", file);
        W_LoadTextureWadFile("a.wad");
        // The lookup comes before the output is read, so that a fault which shows only when the
        // lump is used is caught too.
        W_GetTexture("a");
        EXPECT_THAT(TakeOutput(), HasSubstr(line));
    }
    EXPECT_EQ(Sys_ListDirectory("/proc/self/fd").size(), open_files);
}

TEST_F(Pictures, AnImageGivesItsPixelsAndOnlyUnderPicsItsSize) {
    for (const std::string name : {"gfx/menuplyr", "pics/logo", "gfx/wad/disc"}) {
        AddFile(name + ".lmp", formats::WriteLmp({3, 1, 9}));
        AddImage(name + ".tga", 8, 4);
    }
    AddFile("pics/plain.lmp", formats::WriteLmp({5, 1}));
    AddFile("gfx.wad", formats::WriteWad2({{"disc", formats::LumpType::Picture, formats::WriteLmp({6, 6})},
                                           {"tile", formats::LumpType::Picture, formats::WriteLmp({7, 7})}}));
    W_LoadWadFile("gfx.wad");

    // The first number is the size the picture is drawn at, the second that of the texture behind
    // it.
    const auto widths = [](const Picture& picture) {
        return std::pair(picture.width, Record(picture.texture_number).width);
    };
    EXPECT_EQ(widths(Draw_CachePic("gfx/menuplyr.lmp")), std::pair(3, 8));
    EXPECT_EQ(widths(Draw_CachePic("pics/logo.lmp")), std::pair(8, 8));
    EXPECT_EQ(widths(Draw_CachePic("pics/plain.lmp")), std::pair(5, 5));
    // The 6 comes from the lump in gfx.wad, not from the loose gfx/wad/disc.lmp of width 3, while
    // the texture is the image of width 8.
    EXPECT_EQ(widths(Draw_LoadWadPic("disc")), std::pair(6, 8));
    EXPECT_EQ(widths(Draw_LoadWadPic("tile")), std::pair(7, 7));
    EXPECT_THAT(menuplyr_pixels, ElementsAre(9, 9, 9));
}

TEST_F(Pictures, AServersPicturesNeverEndTheProgramNorCrowdOutTheMenus) {
    const auto path = [](int number) { return std::to_string(number) + ".lmp"; };
    for (int i = 0; i <= 2 * MAX_CACHED_PICS; i++)
        AddFile(path(i), formats::WriteLmp({1, 1}));
    AddFile("cut.lmp", Bytes{9, 0, 0, 0, 9, 0, 0, 0});

    // The second frame repeats each failure, yet the output expected below holds each message
    // once.
    for (int frame = 0; frame < 2; frame++) {
        EXPECT_FALSE(Draw_TryCachePic("gone.lmp") || Draw_TryCachePic("cut.lmp"));
        for (int i = 0; i <= MAX_CACHED_PICS; i++)
            EXPECT_EQ(Draw_TryCachePic(path(i)) != nullptr, i < MAX_CACHED_PICS);
    }
    EXPECT_EQ(TakeOutput(), "Draw_CachePic: failed to load 'gone.lmp'\ncut.lmp is damaged: data past its end\n"
                            "menu_numcachepics == MAX_CACHED_PICS\n");

    // These fill as many places again, although the tries above have used up theirs. The first
    // path here is the one that was refused there. Only the picture after these is fatal.
    for (int i = MAX_CACHED_PICS; i < 2 * MAX_CACHED_PICS; i++)
        Draw_CachePic(path(i));
    EXPECT_EQ(ErrorText<FatalError>([&] { Draw_CachePic(path(2 * MAX_CACHED_PICS)); }),
              "menu_numcachepics == MAX_CACHED_PICS");
}

} // namespace

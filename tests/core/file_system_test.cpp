// The search path, packs, and writing below the game directory.
#include "core/error.h"
#include "core/files/file_system.h"
#include "core/files/pack.h"
#include "formats/byte_writer.h"
#include "formats/pack.h"
#include "platform/process.h"
#include "support/core_fixture.h"

#include <gmock/gmock.h>

#include <filesystem>

#include <sys/resource.h>

namespace {

// Lays out small game directories and checks which file a name leads to, why a damaged pack is
// refused and what a write leaves on the disk. Pack turns names and texts into the bytes of a
// pack, and Load reads a file back through the search path as text. Tests that put packs into the
// game directory make the fixture unmounted, write the files and only then call Mount.
Bytes Pack(const std::map<std::string, std::string>& texts) {
    formats::Files files;
    for (const auto& [name, text] : texts)
        files[name] = {text.begin(), text.end()};
    return formats::WritePack(files);
}

std::string Load(std::string_view name) {
    const LoadedFile file = COM_LoadIntoTemp(name);
    // The bytes are read as a C string, so the loader has to end them with a NUL.
    return file ? reinterpret_cast<const char*>(file->data()) : "(missing)";
}

TEST(FileSystem, NewerPlacesHideOlderOnes) {
    CoreFixture core({"-game", "MOD", "-tavel", "-proghack"}, false);
    // From a to f, each name also lies in a newer place than the one before, so each shows one
    // more place winning: b in pak0, c in pak1, d in the vpak, e in tavel, f in the mod. progs.dat
    // goes the other way: the mod has one, but with -proghack the one in pak0 is found.
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        core.AddFile(name, "loose");
    core.AddFile("pak0.pak", Pack({{"b", "pak0"}, {"c", "pak0"}, {"d", "pak0"}, {"progs.dat", "pak0"}}));
    core.AddFile("PAK1.PAK", Pack({{"c", "pak1"}, {"d", "pak1"}}));
    core.AddFile("a.vpak", Pack({{"d", "vpak"}, {"e", "vpak"}, {"f", "vpak"}}));
    core.AddFile(".hidden.pak", "not a pack");
    core.dir.Write("tavel/e", "tavel");
    core.dir.Write("mod/f", "mod");
    core.dir.Write("mod/progs.dat", "mod");
    core.Mount();

    std::string found;
    for (const char* name : {"a", "b", "c", "d", "e", "f", "progs.dat", "g"})
        found += Load(name) + " ";
    EXPECT_EQ(found, "loose pak0 pak1 vpak tavel mod pak0 (missing) ");
    EXPECT_EQ(Cvar_GetText("gamedir"), core.dir.Path("mod"));
    EXPECT_THAT(core.Run("path"), testing::ContainsRegex("mod\n.*tavel\n.*a.vpak .3 files.\n.*PAK1.*pak0.*vq1\n$"));
}

TEST(FileSystem, OnlyLooseNamesIgnoreCaseAndNoneLeavesTheGame) {
    CoreFixture core({}, false);
    core.AddFile("Maps/One.BSP", "loose");
    core.AddFile("pak0.pak", Pack({{"gfx/two", "packed"}}));
    core.dir.Write("secret", "secret");
    core.Mount();
    EXPECT_EQ(Load("maps\\one.bsp"), "loose");
    EXPECT_EQ(Load("gfx\\two"), "packed");
    for (const std::string& name :
         {std::string("GFX/two"), std::string("maps"), std::string("../secret"), core.dir.Path("secret")})
        EXPECT_EQ(Load(name), "(missing)") << name;

    // The first name climbs out of the game directory and the second needs a folder that is not
    // there. With Folders::Create the third may make `new`, and it does so in the existing Maps,
    // although the name says MAPS.
    EXPECT_FALSE(COM_WriteFile("maps/../../secret", AsBytes("x")));
    EXPECT_FALSE(COM_WriteFile("new/file", AsBytes("x")));
    EXPECT_TRUE(COM_WriteFile("MAPS/new/file", AsBytes("x"), Folders::Create));
    EXPECT_EQ(core.ReadFile("Maps/new/file"), "x");
}

TEST(FileSystem, PathReplacesTheListAndCachedirTakesCopies) {
    const TempDir other;
    other.Write("data/a", "loose");
    other.Write("v1.0/x.pak", Pack({{"b", "packed"}}));
    CoreFixture core({"-cachedir", other.Path("cache"), "-path", other.Path("data"), other.Path("v1.0/x.pak"), "+map"});
    core.AddFile("c", "hidden");
    EXPECT_EQ(Load("a") + Load("b") + Load("c"), "loosepacked(missing)");
    // The copy lies below the cache directory under the full path of its source.
    EXPECT_EQ(other.Read("cache" + other.Path("data/a")), "loose");
}

TEST(FileSystem, StreamsOfAPackKeepToTheirOwnFile) {
    CoreFixture core({}, false);
    core.AddFile("pak0.pak", Pack({{"a", "aaAA"}, {"b", "bbBB"}}));
    core.Mount();
    FileStream a = *COM_FindFile("a"), b = *COM_FindFile("b");
    EXPECT_EQ(AsText(a.Read(2)), "aa");
    EXPECT_EQ(AsText(b.Read(2)), "bb");
    EXPECT_EQ(AsText(a.Read(100)), "AA");
    // Two bytes before b's start is still inside the pack, but outside b, so the read gives
    // nothing.
    b.Seek(-2);
    EXPECT_EQ(AsText(b.Read(2)), "");
}

TEST(FileSystem, DamagedPacksAreRefusedByName) {
    // The file has 76 bytes: a header of 12 and one entry of 64. A directory at 12 just fits, and
    // at 13 it ends one byte too late, as does x with 7 bytes at 70. With 2049 entries the
    // directory would lie outside as well, but the count is complained of first.
    const auto pack = [](int directory, int length, int offset, int size) {
        return formats::ByteWriter().Text("PACK").I32(directory).I32(length).Name("x", 56).I32(offset).I32(size).bytes;
    };
    const std::pair<Bytes, const char*> cases[] = {
        {{'P', 'A', 'C', 'K'}, " is not a packfile"},
        {pack(12, 2049 * 64, 0, 0), " has 2049 files"},
        {pack(13, 64, 0, 0), " is damaged: its directory lies outside the file"},
        {pack(12, -64, 0, 0), " is damaged: its directory lies outside the file"},
        {pack(12, 64, 70, 7), " is damaged: x lies outside the file"},
        {pack(12, 64, -1, 1), " is damaged: x lies outside the file"},
    };
    const TempDir dir;
    for (const auto& [bytes, complaint] : cases) {
        dir.Write("bad.pak", bytes);
        EXPECT_EQ(ErrorText<FatalError>([&] { COM_OpenPack(dir.Path("bad.pak")); }), dir.Path("bad.pak") + complaint);
    }
}

// Writes the file as a disk that holds only 100 bytes more would.
bool WriteOnAFullDisk(std::string_view name) {
    // A write past RLIMIT_FSIZE raises SIGXFSZ, which ends the process unless it is dealt with, so
    // this comes first.
    Sys_CatchSignals();
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered. The hard one stays as it was, or the old limit could not be
    // put back without privileges.
    const rlimit full_disk{100, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full_disk);
    const bool written = COM_WriteFile(name, Bytes(1000));
    setrlimit(RLIMIT_FSIZE, &limit);
    return written;
}

TEST(FileSystem, AWriteThatFailsLeavesTheOldFileAndNothingElse) {
    CoreFixture core;
    core.AddFile("config.cfg", "old");
    EXPECT_FALSE(WriteOnAFullDisk("config.cfg"));
    EXPECT_EQ(core.ReadFile("config.cfg"), "old");
    EXPECT_THAT(Sys_ListDirectory(com_game_directory), testing::ElementsAre("config.cfg"));
}

TEST(FileSystem, AWriteGoesThroughLinksToTheFileTheyLeadTo) {
    CoreFixture core;
    const TempDir elsewhere;
    elsewhere.Write("kept/settings.cfg", "old");
    // The links form a chain: config.cfg leads to other.cfg, that to link.cfg in another
    // directory, and that to settings.cfg. The two relative targets count from the folder of their
    // own link.
    const std::pair<std::string, std::string> links[] = {
        {core.dir.Path("vq1/config.cfg"), "../other.cfg"},
        {core.dir.Path("other.cfg"), elsewhere.Path("kept/link.cfg")},
        {elsewhere.Path("kept/link.cfg"), "settings.cfg"},
    };
    for (const auto& [link, target] : links)
        std::filesystem::create_symlink(target, link);

    EXPECT_FALSE(WriteOnAFullDisk("config.cfg"));
    EXPECT_EQ(elsewhere.Read("kept/settings.cfg"), "old");
    EXPECT_TRUE(COM_WriteFile("config.cfg", AsBytes("new")));
    EXPECT_EQ(elsewhere.Read("kept/settings.cfg"), "new");
    // A write that put a new file in the place of the name would have turned a link into a plain
    // file.
    for (const auto& [link, target] : links)
        EXPECT_EQ(std::filesystem::read_symlink(link), target) << link;
    EXPECT_THAT(Sys_ListDirectory(elsewhere.Path("kept")), testing::ElementsAre("link.cfg", "settings.cfg"));

    // A link that leads to itself leads nowhere.
    std::filesystem::create_symlink("loop.cfg", core.dir.Path("vq1/loop.cfg"));
    EXPECT_FALSE(COM_WriteFile("loop.cfg", AsBytes("new")));
    EXPECT_EQ(std::filesystem::read_symlink(core.dir.Path("vq1/loop.cfg")), "loop.cfg");
}

} // namespace

// The image readers and the search for an image.
#include "fixture.h"

#include "core/cvar.h"
#include "resources/image.h"

namespace {

// Feeds image files to the readers and compares the texels, the messages and the choice among
// several files. Stored fetches a sample from disk, and Decode puts bytes into the game's files
// and sends them through the same search that the engine uses. The samples are four coloured
// quarters, while files written by the formats code or by hand cover runs, limits and damage.
// Messages gather until TakeOutput is called, so each check reads those since the last call.
constexpr Texel RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255}, WHITE{255, 255, 255, 255};

class Images : public Resources {
protected:
    static Bytes Stored(const std::string& name) {
        const std::string contents = ::ReadFile(TEST_IMAGE_DIR "/" + name);
        return {contents.begin(), contents.end()};
    }

    // Decodes the bytes as the kind of file that the name's extension stands for.
    std::optional<TexelImage> Decode(const std::string& name, ByteSpan contents) {
        // The search drops the extension and tries several, so each kind gets a directory of its
        // own: a.tga becomes tga/a.tga and cannot be found in place of png/a.png.
        const std::string path = name.substr(name.find('.') + 1) + "/" + name;
        AddFile(path, contents);
        return Image_FindAndLoad(path);
    }
};

int Difference(Texel a, Texel b) {
    // The channels widen to int before the subtraction, so a negative difference does not wrap.
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

TEST_F(Images, AnotherProgramsFilesDecode) {
    constexpr Texel VEILED{255, 255, 255, 128};
    const std::pair<std::string, std::array<Texel, 4>> cases[] = {
        {"rgb.tga", {RED, GREEN, BLUE, WHITE}},
        {"alpha_runs.tga", {RED, GREEN, BLUE, VEILED}},
        {"top_down.tga", {BLUE, WHITE, RED, GREEN}},
        {"palette.pcx", {RED, GREEN, BLUE, WHITE}},
        {"interlaced.png", {RED, GREEN, BLUE, WHITE}},
        {"alpha.png", {RED, GREEN, BLUE, VEILED}},
        {"keyed_palette.png", {RED, GREEN, BLUE, Texel{255, 255, 255, 0}}},
        {"grey.png", {Texel{54, 54, 54, 255}, {182, 182, 182, 255}, {18, 18, 18, 255}, WHITE}},
        {"baseline.jpg", {RED, GREEN, BLUE, WHITE}},
        {"progressive.jpg", {RED, GREEN, BLUE, WHITE}},
    };
    for (const auto& [name, quarters] : cases) {
        const std::optional<TexelImage> image = Decode(name, Stored(name));
        ASSERT_TRUE(image && image->width == 16 && image->height == 16) << name << TakeOutput();
        // The index picks the quarter: texel 200 is in row 12, column 8, which gives 1 * 2 + 1 =
        // 3, the lower right. JPEG loses detail, so its channels may be off by 3; the other kinds
        // must be exact.
        for (size_t i = 0; i < image->texels.size(); i++)
            ASSERT_LE(Difference(image->texels[i], quarters[i / 128 * 2 + i % 16 / 8]), name.ends_with("jpg") ? 3 : 0)
                << name << i;
    }
}

TEST_F(Images, TheWritersFilesDecode) {
    formats::Palette palette{{{255, 0, 0}, {0, 255, 0}}};
    // In a PCX, a byte with its top two bits set starts a run. 200 is such a value, so the writer
    // cannot store it as a plain byte.
    palette[200] = {0, 0, 255};
    formats::IndexedImage indexed(3, 2);
    indexed.pixels = {0, 0, 1, 200, 1, 1};
    formats::RgbaImage image(3, 2);
    // The same picture in full colour, so all four files must decode to one list of texels.
    std::transform(indexed.pixels.begin(), indexed.pixels.end(), image.pixels.begin(),
                   [&](int i) { return palette[i]; });

    const std::pair<std::string, Bytes> files[] = {{"a.tga", formats::WriteTga(image)},
                                                   {"b.tga", formats::WriteTga(image, {false, true})},
                                                   {"c.pcx", formats::WritePcx(indexed, palette)},
                                                   {"d.png", formats::WritePng(image)}};
    for (const auto& [name, bytes] : files)
        EXPECT_THAT(Decode(name, bytes).value().texels, ElementsAre(RED, RED, GREEN, BLUE, GREEN, GREEN)) << name;
}

TEST_F(Images, RunsCrossRowsInATgaButNotInAPcxAndStopAtTheEnd) {
    // After the 18-byte header and the one-byte name, 0x82 repeats red three times and 0xFF asks
    // for 128 blues. The rows go from the bottom up: red fills the lower row and the first texel
    // above it, and only one blue still fits.
    const Bytes tga = {1, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 24, 0, 'x', 0x82, 0, 0, 255, 0xFF, 255, 0, 0};
    EXPECT_THAT(Decode("a.tga", tga).value().texels, ElementsAre(RED, BLUE, RED, RED));

    formats::ByteWriter pcx;
    pcx.Append(Bytes{10, 5, 1, 8, 0, 0, 0, 0, 1, 0, 1, 0}).Zeros(53).U8(1).Zeros(62); // one plane
    // 0xC3 asks for three zeros, but the row holds two and the third is dropped. The second row
    // then starts with the 1, and the run of 63 that follows gives only its last texel.
    pcx.Append(Bytes{0xC3, 0, 1, 0xFF, 0});
    pcx.Append(Bytes{255, 0, 0, 0, 255, 0}).Zeros(762);
    EXPECT_THAT(Decode("b.pcx", pcx.bytes).value().texels, ElementsAre(RED, RED, GREEN, RED));
}

TEST_F(Images, UnsupportedKindsHaveTheirOwnMessages) {
    Cvar_Set("developer", "1");
    Bytes wide = Stored("palette.pcx");
    // Bytes 8 and 9 hold the last column, not the width.
    Patch(wide, 8, 1025, 2);
    // The operators stop at the first image found, so all three messages appear only if each file
    // is refused.
    EXPECT_FALSE(Decode("a.pcx", wide) || Decode("a.png", Stored("deep.png")) || Decode("a.jpg", Stored("grey.jpg")));
    EXPECT_EQ(TakeOutput(),
              "pcx/a.pcx Bad pcx file\nBad png color depth: png/a.png\nInvalid JPEG Format file jpg/a.jpg\n");

    for (const int planes : {0, 3, 4}) { // a 24-bit PCX has three; its rows would be read as palette indices
        Bytes pcx = Stored("palette.pcx");
        pcx[65] = static_cast<uint8_t>(planes);
        EXPECT_FALSE(Decode("b.pcx", pcx)) << planes;
        EXPECT_EQ(TakeOutput(), "pcx/b.pcx Bad pcx file\n") << planes;
    }
    // A short file of another kind is no PCX, whatever it holds where the plane count would be.
    Bytes other = Stored("palette.pcx");
    // Forty bytes end before byte 65, where the loop above set the plane count.
    other.resize(40);
    other[0] = 'G';
    EXPECT_FALSE(Decode("c.pcx", other));
    EXPECT_EQ(TakeOutput(), "pcx/c.pcx Bad pcx file\n");

    Bytes tga = Stored("rgb.tga");
    // Byte 16 is the depth and byte 2 the kind. The depth stays wrong for the second check, which
    // shows that the kind is tested first.
    tga[16] = 16;
    EXPECT_THAT(ErrorText<HostError>([&] { LoadTGA(tga, "a"); }), StartsWith("LoadTGA: a Only 32 or 24 bit"));
    tga[2] = 1;
    EXPECT_THAT(ErrorText<HostError>([&] { LoadTGA(tga, "a"); }), StartsWith("LoadTGA: a Only type 2 and 10"));
}

TEST_F(Images, ADamagedOrHugeFileGivesALineAndNoImage) {
    for (const std::string name :
         {"rgb.tga", "alpha_runs.tga", "palette.pcx", "alpha.png", "baseline.jpg", "progressive.jpg"}) {
        const Bytes file = Stored(name);
        // 11 bytes end inside the header of a TGA or PCX but after a PNG's 8-byte signature.
        // Losing the last 8 bytes cuts into a PNG's closing chunk, so even a late cut must be
        // noticed.
        for (size_t length : {size_t{0}, size_t{11}, file.size() / 2, file.size() - 8}) {
            if (length == 0 && name.ends_with(".png"))
                continue; // it does not begin as a PNG: see below
            EXPECT_FALSE(Decode(name, ByteSpan(file).first(length))) << name << length;
            EXPECT_THAT(TakeOutput(), HasSubstr(name + " is damaged: "));
        }
    }

    Bytes tga = Stored("alpha_runs.tga"), jpeg = Stored("progressive.jpg");
    // Width and height are neighbouring 16-bit fields, so one write of -1 makes both 65535.
    Patch(tga, 12, -1);
    // FF C2 opens a progressive JPEG's frame header. Two bytes of marker, two of length and one of
    // precision come before the height and width, hence the 5.
    Patch(jpeg, AsText(jpeg).find("\xFF\xC2") + 5, 0x7F7F7F7F);
    EXPECT_FALSE(LoadTGA(tga, "a") || Image_ReadJPEG(jpeg, "b") || Image_ReadPNG(formats::WritePng({16385, 1}), "c"));
    EXPECT_THAT(TakeOutput(), testing::MatchesRegex("([abc] is damaged: an absurdly large picture\n){3}"));
}

TEST_F(Images, APngThatDoesNotBeginAsOneGivesNoImageAndNoLine) {
    const Bytes png = Stored("alpha.png");
    Bytes other_name = png, other_line_ends = png;
    other_name[1] = 'Q';
    // Byte 4 is the signature's carriage return.
    other_line_ends[4] = '\n'; // past the part of the signature that is checked before decoding
    const std::pair<Bytes, std::string> cases[] = {
        {{}, ""},
        {Bytes(png.begin(), png.begin() + 3), ""},
        {Stored("baseline.jpg"), ""},
        {other_name, ""},
        {other_line_ends, "png/a.png is damaged: PNG file corrupted by ASCII conversion\n"},
    };
    for (const auto& [contents, output] : cases) {
        EXPECT_FALSE(Decode("a.png", contents)) << contents.size();
        EXPECT_EQ(TakeOutput(), output) << contents.size();
    }
}

TEST_F(Images, TheFirstFileOfTheSearchDecides) {
    // With the second argument true, a search that finds nothing leaves a line with the full name.
    EXPECT_FALSE(Image_FindAndLoad("*a.b.lmp", true));
    EXPECT_EQ(TakeOutput(), "Couldn't load *a.b.lmp.tga or .pcx\n");

    int width = 0;
    // The paths go from the last place searched to the first, so each new file must win over all
    // those before it. The search turns the star into # and cuts the name at its first dot, so
    // *a.b.lmp looks for #a.
    for (const std::string path : {"#a.jpg", "#a.png", "#a.pcx", "#a.tga", "textures/#a.png", "textures/#a.pcx",
                                   "textures/#a.jpg", "textures/#a.tga"}) {
        // Each file is one texel wider than the one before, so the width tells which file was
        // read.
        const formats::RgbaImage image(++width, 1);
        AddFile(path, path.ends_with("jpg")   ? formats::WriteJpeg(image)
                      : path.ends_with("png") ? formats::WritePng(image)
                      : path.ends_with("tga") ? formats::WriteTga(image)
                                              : formats::WritePcx({width, 1}, {}));
        EXPECT_EQ(Image_FindAndLoad("*a.b.lmp").value().width, width) << path;
    }
    AddFile("textures/#a.tga", "rubbish");
    // The file in the first place is unreadable. The search ends there with no image, although
    // seven good files remain.
    EXPECT_FALSE(Image_FindAndLoad("*a"));
}

} // namespace

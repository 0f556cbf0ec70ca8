// Each writer against bytes laid out by hand, so that a writer and its loader cannot be wrong together.
#include "core/vertex_normals.h"
#include "formats/alias_model.h"
#include "formats/pack.h"
#include "formats/sprite.h"
#include "formats/wad.h"
#include "formats/wav.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <png.h>
#include <sstream>

namespace formats {

namespace {

// Words of a listing: two hex digits are a byte, #12 an int32, 'text its letters, and +12 so many zeros.
Bytes Listing(const std::string& text) {
    // Words are split at blanks, so a blank within a text must be written as its byte: 'fmt 20
    // gives "fmt" and a space.
    Bytes bytes;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        const std::string rest = word.substr(1);
        if (word[0] == '\'') {
            bytes.insert(bytes.end(), rest.begin(), rest.end());
        } else if (word[0] == '+') {
            bytes.resize(bytes.size() + std::stoul(rest));
        } else if (word[0] == '#') {
            // Lowest byte first. The shift keeps the sign, so #-2 becomes FE FF FF FF.
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(static_cast<uint8_t>(std::stoi(rest) >> shift));
        } else {
            bytes.push_back(static_cast<uint8_t>(std::stoi(word, nullptr, 16)));
        }
    }
    return bytes;
}

// Floats as little-endian bytes. The blanks at both ends keep them apart from the words they are
// joined to.
const std::string QUARTER = " 00 00 80 3E ", HALF = " 00 00 00 3F ", THREE_QUARTERS = " 00 00 40 3F ";
const std::string ONE = " 00 00 80 3F ", TWO = " 00 00 00 40 ";

template <typename Pixel>
Image<Pixel> ImageOf(int width, std::vector<Pixel> pixels) {
    // The height follows from the count, so the pixels must fill whole rows: two pixels of width 1
    // make an image two high.
    Image<Pixel> image(width, static_cast<int>(pixels.size()) / width);
    image.pixels = std::move(pixels);
    return image;
}

Palette TwoColors() {
    Palette palette;
    // The 254 colours between the two stay zero, which the listings below show as +762.
    palette.front() = {1, 2, 3};
    palette.back() = {4, 5, 6};
    return palette;
}

// Its normals lean a little away from entries 5, 6 and 7 of the table.
Pose ThreeVertices(const std::string& name, Vec3 a, Vec3 b, Vec3 c) {
    // The lean makes an exact match impossible, so a writer must look for the nearest entry to
    // arrive at 5, 6 and 7.
    const Vec3 lean = Splat(0.02f);
    return {name, {{a, vertex_normals[5] + lean}, {b, vertex_normals[6] + lean}, {c, vertex_normals[7] + lean}}};
}

TEST(Writers, Pack) {
    // The files come out in the order of their names. After the 12-byte header and three bytes of
    // data the directory starts at 15, with 64 bytes for each of its two entries.
    EXPECT_EQ(WritePack({{"b/c", {7}}, {"a", {8, 9}}}),
              Listing("'PACK #15 #128  08 09 07  'a +55 #12 #2  'b/c +53 #14 #1"));
    // A name has 56 bytes in the directory, so one of 57 letters cannot be stored.
    EXPECT_THROW(WritePack({{std::string(57, 'x'), {}}}), std::length_error);
}

TEST(Writers, WadsWithAPicture) {
    const std::vector<Lump> lumps = {{"pic", LumpType::Picture, WriteLmp(ImageOf<uint8_t>(2, {5, 6}))},
                                     {"raw", LumpType::Raw, {1, 2, 3, 4}}};
    // The picture is ten bytes at 12, and two zeros bring the next lump to a multiple of four, 24.
    // The directory gives the size without them. Both formats share this layout and differ in the
    // first four letters.
    const std::string rest =
        " #2 #28  #2 #1 05 06 +2  01 02 03 04  #12 #10 #10 'B +3 'pic +13  #24 #4 #4 '@ +3 'raw +13";
    EXPECT_EQ(WriteWad2(lumps), Listing("'WAD2" + rest));
    EXPECT_EQ(WriteWad3(lumps), Listing("'WAD3" + rest));
}

TEST(Writers, MipTextures) {
    IndexedImage image(16, 8);
    // Each smaller level takes the top left pixel of every block and does not average: the 9 at x
    // = 8 is found at 4, 2 and 1. The levels of 128, 32, 8 and 2 bytes explain the offsets from 40
    // on.
    image.At(8, 0) = 9;
    const std::string texture = "'wall +12 #16 #8 #40 #168 #200 #208  +8 09 +119  +4 09 +27  +2 09 +5  00 09";
    EXPECT_EQ(WriteMipTexture("wall", image), Listing(texture));
    EXPECT_EQ(WriteMipTexture("wall", image, TwoColors()), Listing(texture + " 00 01  01 02 03 +762 04 05 06"));
    // With the header alone, the four offsets are zero, which says that the pixels are not in the
    // file.
    EXPECT_EQ(WriteMipTextureHeader("wall", 16, 8), Listing("'wall +12 #16 #8 +16"));
}

TEST(Writers, TgaIsBottomUpAndBlueFirst) {
    const Rgba a = {1, 2, 3, 4}, b = {5, 6, 7, 8};
    EXPECT_EQ(WriteTga(ImageOf<Rgba>(1, {a, b})), Listing("00 00 02 +9 01 00 02 00 20 08  07 06 05 08  03 02 01 04"));
    // A packet's byte is its length less one, with the top bit set for a run: 01 is two different
    // pixels and 82 is three equal ones.
    EXPECT_EQ(WriteTga(ImageOf<Rgba>(5, {a, b, a, a, a}), {.alpha = false, .run_length = true}),
              Listing("00 00 0A +9 05 00 01 00 18 00  01 03 02 01 07 06 05  82 03 02 01"));
    // A run holds at most 128 pixels, so 130 become FF for 128 and 81 for the other two.
    EXPECT_EQ(WriteTga(RgbaImage(130, 1, a), {.run_length = true}),
              Listing("00 00 0A +9 82 00 01 00 20 08  FF 03 02 01 04  81 03 02 01 04"));
}

TEST(Writers, PcxEscapesHighIndicesAndEndsRunsWithTheRow) {
    // A byte from C0 up is read as a run's length, so the single C5 must be written as a run of
    // one, C1 C5. Runs end at 63: the first row's 64 sevens are FF 07 and a plain 07, and the
    // second row's 66 are FF 07 C3 07.
    IndexedImage image(66, 2, 7);
    image.At(0, 0) = 0xC5;
    image.At(1, 0) = 0x11;
    EXPECT_EQ(WritePcx(image, TwoColors()), Listing("0A 05 01 08 +4 41 00 01 00 48 00 48 00 +49 01 42 00 01 00 +58"
                                                    " C1 C5 11 FF 07 07  FF 07 C3 07  0C 01 02 03 +762 04 05 06"));
}

TEST(Writers, PngHoldsThePixels) {
    const Bytes file = WritePng(ImageOf<Rgba>(1, {{1, 2, 3, 4}, {5, 6, 7, 8}}));
    const Bytes header = Listing("89 'PNG 0D 0A 1A 0A +3 0D 'IHDR +3 01 +3 02 08 06");
    // Past the header the bytes depend on the compressor, so the pixels are checked by decoding
    // them with libpng.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + std::ssize(header)), header);

    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    // This fills in the size and format that PNG_IMAGE_SIZE needs, so it must come before the
    // buffer is made.
    ASSERT_TRUE(png_image_begin_read_from_memory(&png, file.data(), file.size()));
    Bytes pixels(PNG_IMAGE_SIZE(png));
    ASSERT_TRUE(png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(pixels, Listing("01 02 03 04 05 06 07 08"));
}

TEST(Writers, JpegHasItsSizeAndThreeComponents) {
    // The compression is lossy, so the test looks at the markers and the frame header, which gives
    // the height, 2, before the width, 0x012C = 300.
    const std::string file(AsText(WriteJpeg(RgbaImage(300, 2))));
    EXPECT_THAT(file, testing::StartsWith("\xFF\xD8"));
    EXPECT_THAT(file, testing::HasSubstr(std::string(AsText(Listing("FF C0 00 11 08  00 02  01 2C  03")))));
    EXPECT_THAT(file, testing::EndsWith("\xFF\xD9"));
    EXPECT_THROW(WriteJpeg({}), std::length_error);
}

TEST(Writers, MdlWithSingleAndGroupedSkinsAndFrames) {
    // These corners span 255, 510 and 255, which in 255 steps gives the scales 1, 2 and 1 for all
    // frames. The small pose is rounded on that grid: 2.4, 6 and 4.6 become 2, 3 and 5.
    const Pose wide = ThreeVertices("wide", {0, 0, 0}, {255, 0, 0}, {0, 510, 255});
    const Pose small = ThreeVertices("small", {1, 2, 3}, {4, 10, 6}, {2.4f, 6, 4.6f});
    const IndexedImage first = ImageOf<uint8_t>(2, {1, 2}), second = ImageOf<uint8_t>(2, {3, 4});
    // A group's times are written as running sums: two skins of 0.5 end at 0.5 and 1, and two
    // poses of 0.25 at 0.25 and 0.5.
    Bytes file = WriteMdl({.skins = {{{first}}, {{first, second}, 0.5f}},
                           .skin_points = {{0, 0}, {1, 0, true}, {1, 2}},
                           .triangles = {{{0, 2, 1}, false}},
                           .frames = {{{wide}}, {{small, small}, 0.25f}},
                           .flags = 8,
                           .sync_type = 1});

    constexpr int RADIUS_POSITION = 32;
    std::array<uint8_t, 4> radius{};
    // Takes the radius out and leaves zeros in its place, so that it can be compared with a
    // tolerance and the remaining bytes exactly.
    std::swap_ranges(radius.begin(), radius.end(), file.begin() + RADIUS_POSITION);
    // The distance to the far corner of the box round the poses, (255, 510, 255), and not to the
    // farthest vertex, which is about 570 away.
    EXPECT_NEAR(std::bit_cast<float>(radius), 624.6, 0.1);

    const std::string small_pose = " 01 01 03 00  04 05 06 00 'small +11  01 01 03 05  04 05 06 06  02 03 05 07";
    EXPECT_EQ(file, Listing("'VQPO #6" + ONE + TWO + ONE + "+12 +4 +12  #2 #2 #1  #3 #1 #2  #1 #8 +4" + //
                            " #0 01 02  #1 #2" + HALF + ONE + "01 02 03 04" +                           //
                            " #0 #0 #0  #1 #1 #0  #0 #1 #2   #0 #0 #2 #1" +                             //
                            " #0 +4 FF FF FF 00 'wide +12  00 00 00 05  FF 00 00 06  00 FF FF 07" +     //
                            " #1 #2 01 01 03 00  04 05 06 00" + QUARTER + HALF + small_pose + small_pose));
}

TEST(Writers, Md2) {
    // The pose is flat in z, where the scale must be 1 and not 0. The drawing commands take the
    // middle of a texel: at width 2, points 0 and 1 become 0.25 and 0.75, and at height 1 the
    // other coordinate is 0.5.
    const Md2 model = {2,           1,
                       {"skin"},    {{0, 0}, {1, 0}, {0, 0}},
                       {{0, 2, 1}}, {ThreeVertices("pose", {1, 2, 0}, {256, 2, 0}, {1, 512, 0})}};
    EXPECT_EQ(WriteMd2(model),
              Listing("'VQP2 #8 #2 #1 #52  #1 #3 #3 #1 #11 #1  #68 #132 #144 #156 #208 #252  'skin +60" //
                      " +4 01 00 00 00 +4   00 00 02 00 01 00 00 00 02 00 01 00" +
                      ONE + TWO + ONE + ONE + TWO + "+4 'pose +12  00 00 00 05  FF 00 00 06  00 FF 00 07" + //
                      " #3" + QUARTER + HALF + "#0" + QUARTER + HALF + "#2" + THREE_QUARTERS + HALF + "#1 #0"));
}

TEST(Writers, SpriteWithASingleFrameAndAGroup) {
    // With no origin given, the picture is centred: half of 4 to the left is -2, and half of 3
    // upwards is 1. The radius in the header is half the largest picture's diagonal, 5 / 2 = 2.5.
    const SpritePicture centered = {IndexedImage(4, 3)}, dot = {IndexedImage(1, 1, 9), 5, -6};
    EXPECT_EQ(WriteSprite({.frames = {{{centered}}, {{dot, dot}, 0.5f}}, .type = 3, .sync_type = 1, .beam_length = 2}),
              Listing("'VQSP #1 #3 00 00 20 40 #4 #3 #2" + TWO + "#1   #0 #-2 #1 #4 #3 +12   #1 #2" + HALF + ONE +
                      "#5 #-6 #1 #1 09  #5 #-6 #1 #1 09"));
}

TEST(Writers, WavInStereoAndWithALoop) {
    // The rate in bytes is 44100 * 2 channels * 2 bytes = 176400.
    EXPECT_EQ(WriteWav({.samples = {0x1234, -2}, .rate = 44100, .channels = 2}),
              Listing("'RIFF #40 'WAVE 'fmt 20 #16 01 00 02 00 #44100 #176400 04 00 10 00  'data #4 34 12 FE FF"));
    // Eight-bit samples are unsigned, so silence is 80. The three bytes of data get a zero to make
    // them even, which counts in the outer size but not in their own. The loop's start goes into
    // the cue and its length into the note that follows.
    EXPECT_EQ(WriteWav({.samples = {-32768, 0, 32767}, .rate = 11025, .bits = 8, .loop_start = 1, .loop_length = 2}),
              Listing("'RIFF #116 'WAVE 'fmt 20 #16 01 00 01 00 #11025 #11025 01 00 08 00  'data #3 00 80 FF +1"
                      " 'cue 20 #28 #1 #1 #1 'data +8 #1  'LIST #32 'adtl 'ltxt #20 #1 #2 'mark +8"));
}

} // namespace

} // namespace formats

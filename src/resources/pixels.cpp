// Converting and scaling pictures.
#include "resources/pixels.h"

#include "core/byte_reader.h"
#include "resources/palette.h"

namespace {

// Checks picture sizes, converts pixels to RGBA and scales images. Image_ToRGBA produces the
// TexelImage that both scalers take. GL_ResampleImage blends neighbouring texels in 16-bit fixed
// point and reaches any size, while GL_BoxDownsample averages blocks of four to halve an image.
// The scalers do not check sizes themselves, so a side of zero must be kept from them.
constexpr int MAX_IMAGE_SIDE = 16384;
// Both limits apply: 16384 by 1024 is exactly at this one, and 16384 by 1025 is refused though its
// sides are allowed.
constexpr int MAX_IMAGE_TEXELS = 4096 * 4096;

// Places between texels are fixed-point numbers.
constexpr int FRACTION_BITS = 16;
constexpr int FRACTION_MASK = (1 << FRACTION_BITS) - 1;

// How far to move in the source for each result texel: 4 texels stretched to 8 give 32768, half a
// texel. The division needs a size above zero.
int Step(int source_size, int size) {
    return static_cast<int>((int64_t{source_size} << FRACTION_BITS) / size);
}

Texel Mix(Texel from, Texel to, int fraction) {
    const auto mix = [fraction](int a, int b) {
        // Halfway from 0 to 255 is 255 * 32768 >> 16 = 127. The shift rounds down for negative
        // differences too, so 255 to 0 also gives 127.
        return static_cast<uint8_t>(a + ((b - a) * fraction >> FRACTION_BITS));
    };
    return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}

void ResampleRow(std::span<const Texel> source, std::span<Texel> row) {
    const int step = Step(static_cast<int>(source.size()), static_cast<int>(row.size()));
    int place = 0;
    for (Texel& texel : row) {
        const auto left = static_cast<size_t>(place >> FRACTION_BITS);
        // The right neighbour of the last texel is that texel itself. From 4 to 8, the last place
        // is 3.5, which would otherwise read texel 4.
        texel = Mix(source[left], source[std::min(left + 1, source.size() - 1)], place & FRACTION_MASK);
        place += step;
    }
}

// The sums are ints, up to 1020, so they do not wrap. The remainder is dropped: 1, 1, 1 and 0
// average to 0.
Texel Average(Texel a, Texel b, Texel c, Texel d) {
    const auto quarter = [](int sum) { return static_cast<uint8_t>(sum >> 2); };
    return {quarter(a.r + b.r + c.r + d.r), quarter(a.g + b.g + c.g + d.g), quarter(a.b + b.b + c.b + d.b),
            quarter(a.a + b.a + c.a + d.a)};
}

} // namespace

void Image_RequireSize(int64_t width, int64_t height) {
    Require(width > 0 && height > 0, "a picture without pixels");
    Require(width <= MAX_IMAGE_SIDE && height <= MAX_IMAGE_SIDE && width * height <= MAX_IMAGE_TEXELS,
            "an absurdly large picture");
}

TexelImage Image_ToRGBA(const PixelView& pixels) {
    TexelImage image(pixels.width, pixels.height);
    if (pixels.format == PixelFormat::Rgba) {
        std::copy_n(pixels.bytes.data(), image.texels.size() * sizeof(Texel),
                    reinterpret_cast<uint8_t*>(image.texels.data()));
    } else {
        for (size_t i = 0; i < image.texels.size(); i++)
            image.texels[i] = vid_palette_rgba[pixels.bytes[i]];
    }
    return image;
}

TexelImage GL_ResampleImage(const TexelImage& source, int width, int height) {
    TexelImage result(width, height);
    std::vector<Texel> upper(static_cast<size_t>(width)), lower(upper.size());
    const int step = Step(source.height, height);
    // No row has the number -1, so the first pass always fills both buffers.
    int upper_row = -1, lower_row = -1;

    for (int y = 0; y < height; y++) {
        const int place = y * step, row = place >> FRACTION_BITS;
        if (row != upper_row) {
            // When moving down one row, the old lower row is already scaled and becomes the upper.
            // From 2 rows to 4, the source rows are 0, 0, 1, 1, and the swap happens at y = 2.
            // When shrinking, rows may be skipped and both are scaled afresh.
            if (row == lower_row)
                upper.swap(lower);
            else
                ResampleRow(source.Row(row), upper);
            upper_row = row;
            lower_row = std::min(row + 1, source.height - 1);
            ResampleRow(source.Row(lower_row), lower);
        }
        std::transform(upper.begin(), upper.end(), lower.begin(), result.Row(y).begin(),
                       [place](Texel a, Texel b) { return Mix(a, b, place & FRACTION_MASK); });
    }
    return result;
}

TexelImage GL_BoxDownsample(const TexelImage& source) {
    TexelImage half(std::max(source.width / 2, 1), std::max(source.height / 2, 1));

    // Along a side of one texel, that texel counts twice.
    const size_t right = source.width > 1;
    // Zero for a single row, which makes upper and lower the same row. With an odd size the last
    // row or column is left out: 5 becomes 2, and index 4 is not read.
    const int down = source.height > 1;
    for (int y = 0; y < half.height; y++) {
        const std::span<const Texel> upper = source.Row(2 * y), lower = source.Row(2 * y + down);
        size_t x = 0;
        for (Texel& texel : half.Row(y)) {
            texel = Average(upper[x], upper[x + right], lower[x], lower[x + right]);
            x += 2;
        }
    }
    return half;
}

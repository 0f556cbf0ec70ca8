// Each glyph is a few strokes on a grid: capitals fill rows 0 to 6, and row 7 takes descenders.
#include "sample/pictures/font.h"

namespace sample {

namespace {

// Draws text from one table of strokes, indexed by character code, in two ways. Glyph plots the
// strokes texel by texel into a small cell, which ConsoleFont gathers into a sheet and Print sets
// in rows. Lettering instead scales the same strokes into a Shape with thick lines, for a Drawing
// to shade. Both look codes up with at(), so a code outside 0 to 127 throws.
constexpr int GLYPHS_ACROSS = 16;
constexpr int BASELINE = 6;
constexpr int UPPER_HALF = 128;
constexpr int FIRST_SMALL_DIGIT = 18;
constexpr int SLIDER_KNOB = 3;
constexpr float SMALL_CAPITALS = 0.8f;

// clang-format off
constexpr std::array<std::string_view, UPPER_HALF> GLYPHS = {
    // A slider's left end, track, right end and knob; ornaments; the text cursor and the row cursor, each off and on.
    "5155 5373", "0373", "2125 0323", "21255551 31354541", "11155551 1151", "33", "3113355331", "22244442 2242 33",
    "0363 3036", "1353", "", "1016 2026 3036 4046 5056", "214325", "1016 2125 3135 4244 53 23 33", "2343 3234", "33",
    // Brackets, ten places for the status bar's digits, a dot, and a rule in three pieces.
    "50303656", "10303616", "", "", "", "", "", "", "", "", "", "", "33", "2373", "0373", "0353",
    // Blank ! " # $ % & ' ( ) * + , - . /
    "", "3034 36", "2022 4042", "1115 4145 0252 0454", "51211223435445 1545 3036", "0010110100 6006 5565665655",
    "5612112031320405163654", "3032", "40222446", "20424426", "3135 1254 5214", "3135 1353", "25353627", "1353",
    "2535 2636", "6006",
    // 0 to 9 : ; < = > ?
    "201115264655514020", "123036 1656", "01104051524313040656", "01104051524323 435455461605", "464030030454",
    "500002425355461605", "40200205164655544303", "0050522526", "100102134352514010 1304051646555443",
    "16365451401001021353", "2232 2535", "2232 25353627", "412345", "1252 1454", "214325", "112040515234 36",
    // @ A to O
    "561605011050616434325254", "060220305256 0454", "06004051524303 4354554606", "5140100105164655", "00305254360600",
    "50000656 0343", "500006 0343", "514010010516565333", "0006 5056 0353", "2040 3036 2646", "20505546160504",
    "0006 502303 2356", "000656", "0600336066", "060055 5056", "100105164655514010",
    // P to Z [ \ ] ^ _
    "06004051534404", "100105163654514010 3456", "06004051524303 2356", "514010010213435455461605", "0060 3036",
    "000516465550", "0003366360", "0006336660", "0066 6006", "003360 3336", "0050510656", "40202646", "0066", "20404626",
    "123052", "0767",
    // ` a to o
    "2031", "12425356 5414051656", "00064655534202", "521203051656", "50561605031252", "045453421203051646",
    "50302126 1242", "551504031252564717", "0006 02425356", "30 223236 2646", "40 324246371706", "0006 422404 2446",
    "2030354656", "0602526366 3236", "0602425356", "120305164655534212",
    // p to z { | } ~ and delete
    "07024253544505", "57521203041555", "1216 143252", "5212031444554606", "20253656 1252", "0205165652", "0203366362",
    "020516566562 3336", "1256 5216", "02041555 52564717", "12521656", "504031322334354656", "3037",
    "102031324334352616", "0312225463", "0353 210325",
};
// clang-format on

void Plot(Canvas& canvas, const Path& path, Ramp ramp, float light) {
    // A path needs at least one point. The first pass of the loop runs from that point to itself,
    // which is how a stroke of a single point becomes a dot.
    Vec3 from = path[0];
    for (Vec3 to : path) {
        // One step for each texel along the longer axis leaves no gaps: from 0, 0 to 2, 6 takes 6
        // steps. The minimum of 1 keeps the division below from being 0 / 0.
        const float steps = std::max({std::abs(to.x - from.x), std::abs(to.y - from.y), 1.0f});
        for (int step = 0; step <= steps; step++) {
            const Vec3 point = Lerp(from, to, step / steps);
            const int x = static_cast<int>(std::lround(point.x)), y = static_cast<int>(std::lround(point.y));
            // The shifted passes of Glyph can push column or row 7 to 8, outside the cell. Light
            // falls by 2% a row, so row 6 gets 0.88 of it.
            if (canvas.Contains(x, y))
                canvas.At(x, y) = Shade(ramp, light * (1 - 0.02f * y)).color;
        }
        from = to;
    }
}

// A shadow, a dim copy that thickens the stems, then the strokes: it reads on any background.
Canvas Glyph(int code, Ramp ramp) {
    struct Pass {
        float x, y, light;
    };
    // Offsets and light, in drawing order. Each pass overwrites the ones before it, so the full
    // strokes must come last.
    constexpr Pass PASSES[] = {{1, 1, 0}, {0, 1, 0}, {1, 0, 0.45f}, {0, 0, 1}};
    Canvas canvas(GLYPH_SIZE, GLYPH_SIZE);
    for (const Pass& pass : PASSES) {
        // Each pair of digits is a column and a row. "0060 3036", the T, is a bar from 0, 0 to 6,
        // 0 and a stem from 3, 0 to 3, 6.
        const Shape shape = Strokes(GLYPHS.at(code), 1, 0).Moved(pass.x, pass.y);
        for (const Path& path : shape.paths)
            Plot(canvas, path, ramp, pass.light);
    }
    return canvas;
}

Canvas ConsoleGlyph(int code) {
    const int plain = code % UPPER_HALF;
    // Codes 18 to 27 have blank entries in the table and borrow '0' to '9', in both halves.
    if (plain >= FIRST_SMALL_DIGIT && plain < FIRST_SMALL_DIGIT + 10)
        return Glyph('0' + plain - FIRST_SMALL_DIGIT, Ramp::Brass);
    // Tested before the halves are told apart, so the knob and the cursors look the same in both:
    // 141 is drawn just like 13.
    if (plain == SLIDER_KNOB || (plain >= '\n' && plain <= '\r'))
        return Glyph(plain, Ramp::Glyph);
    // The menus tint sliders, and brass has no blue to give.
    return Glyph(plain, code < UPPER_HALF || plain < SLIDER_KNOB ? Ramp::Grey : Ramp::Brass);
}

} // namespace

Canvas ConsoleFont() {
    Canvas canvas(GLYPHS_ACROSS * GLYPH_SIZE, GLYPHS_ACROSS * GLYPH_SIZE);
    // Code 65 lands in column 1 of row 4, at 8, 32.
    for (int code = 0; code < 2 * UPPER_HALF; code++)
        Stamp(canvas, ConsoleGlyph(code), code % GLYPHS_ACROSS * GLYPH_SIZE, code / GLYPHS_ACROSS * GLYPH_SIZE);
    return canvas;
}

void Print(Canvas& canvas, int x, int y, std::string_view text, Ramp ramp) {
    constexpr int LINE_HEIGHT = 11;
    int column = 0;
    for (char letter : text) {
        if (letter == '\n') {
            column = 0;
            y += LINE_HEIGHT;
        } else {
            // A space stamps an empty cell, but still moves the column on.
            Stamp(canvas, Glyph(letter, ramp), x + GLYPH_SIZE * column++, y);
        }
    }
}

Shape Lettering(std::string_view text, float height) {
    // The gap runs between the middles of the strokes, so it includes a radius from either side.
    // At height 15 the radius is 1.47 and the gap 4.89, of which 1.95 stays visible.
    Shape line = {{}, 0.45f + height * 0.068f};
    const float gap = 2 * line.radius + height * 0.13f;
    float x = 0;
    for (char letter : text) {
        if (letter == ' ') {
            x += height / 2;
            continue;
        }
        const bool small = letter >= 'a' && letter <= 'z';
        const float size = small ? height * SMALL_CAPITALS : height;
        Shape glyph = Strokes(GLYPHS.at(small ? letter - 'a' + 'A' : letter), size / BASELINE, 0);
        // Shifting by the difference in height puts small capitals on the common baseline: at
        // height 15 they are 12 high and move down 3.
        glyph = glyph.Moved(x - glyph.Mins().x, height - size);
        x = glyph.Maxs().x + gap;
        line.paths.insert(line.paths.end(), glyph.paths.begin(), glyph.paths.end());
    }
    return line;
}

Shape Centered(const Shape& shape, float middle, float y) {
    // The shape keeps its own height, and y is added to it.
    return shape.Moved(middle - (shape.Mins().x + shape.Maxs().x) / 2, y);
}

} // namespace sample

// Stands in for the few GL calls that say what is drawn where. These tests have no GL context for them to reach.
#include "overlay_fixture.h"

#include "client/hud/status_bar.h"
#include "core/text.h"
#include "platform/batch.h"
#include "renderer/flat/font.h"
#include "resources/texture.h"
#include "resources/wad.h"
#include "world/view.h"

#include <GL/gl.h>
#include <filesystem>

namespace {

// Replaces four GL functions and turns their arguments into a list of pictures and text runs. The
// pointer calls remember where the vertex data lies, glBindTexture remembers the texture, and
// glDrawElements reads both back for each quad. Nothing is recorded unless OverlayTest::Draw has
// set record, which it does around one drawing routine and the flush of its batch.
struct FloatArray {
    const void* first = nullptr;
    size_t stride = 0;

    const float* operator[](GLuint index) const {
        return reinterpret_cast<const float*>(static_cast<const char*>(first) + index * stride);
    }
};

FloatArray positions, texture_points;
int bound_texture = 0;
Drawn* record = nullptr;
int next_glyph_x = 0, last_glyph_y = -1;

// A texture without an entry in the table counts as a plain colour and gives "fill".
std::string TextureName() {
    for (const GlTexture& texture : gl_texture_table)
        if (texture.texture == bound_texture)
            return std::filesystem::path(std::string(texture.identifier)).stem();
    return "fill";
}

void RecordGlyph(int x, int y, const float* texture_point) {
    const int gap = x - next_glyph_x;
    // The glyph joins the last run if it is on the same line and 0 to 16 whole glyphs further on,
    // with a blank for each one skipped. Anything else, also a step back, starts a new run.
    if (y == last_glyph_y && gap >= 0 && gap % GLYPH_SIZE == 0 && gap <= 16 * GLYPH_SIZE)
        record->texts.back().append(static_cast<size_t>(gap / GLYPH_SIZE), ' ');
    else
        record->texts.push_back(Com_Format("%i,%i ", x, y));
    // The font is a grid of 16 by 16 glyphs. 'A' is 65, column 1 of row 4, so its point is (1/16,
    // 4/16), and 64 + 1 gives it back.
    const int glyph = static_cast<int>(texture_point[1] * 16 * 16 + texture_point[0] * 16);
    // Above 160 lies the second set of the letters, which is folded onto the first. Lower codes,
    // such as the slider's 0x83, stay as they are.
    record->texts.back() += static_cast<char>(glyph > 128 + ' ' ? glyph - 128 : glyph);
    next_glyph_x = x + GLYPH_SIZE;
    last_glyph_y = y;
}

} // namespace

void glBindTexture(GLenum, GLuint texture) {
    bound_texture = static_cast<int>(texture);
}

void glVertexPointer(GLint, GLenum, GLsizei stride, const void* first) {
    positions = {first, static_cast<size_t>(stride)};
}

void glTexCoordPointer(GLint, GLenum, GLsizei stride, const void* first) {
    texture_points = {first, static_cast<size_t>(stride)};
}

void glDrawElements(GLenum, GLsizei count, GLenum, const void* indices) {
    constexpr int INDICES_PER_QUAD = 6;
    const std::string name = TextureName();
    for (int i = 0; record && i < count; i += INDICES_PER_QUAD) {
        // The first index of a quad stands for its position, and its texture point has to belong
        // to the same corner.
        const GLuint corner = static_cast<const GLuint*>(indices)[i];
        const int x = static_cast<int>(positions[corner][0]), y = static_cast<int>(positions[corner][1]);
        if (name == "charset" || name == "conchars")
            RecordGlyph(x, y, texture_points[corner]);
        else
            record->pictures.push_back(Com_Format("%s %i,%i", name.c_str(), x, y));
    }
}

OverlayTest::OverlayTest(const std::vector<std::string>& args) : CoreFixture(args, false) {
    std::filesystem::create_directories(dir.Path("vq1"));
    // The link must be there before Mount looks for packs, and the font and pictures need the WAD
    // file loaded.
    std::filesystem::create_symlink(BuildPath("game/vq1/sample.pak"), dir.Path("vq1/sample.pak"));
    Mount();
    video_info = {640, 480};
    W_LoadWadFile("gfx.wad");
    Draw_LoadConsoleFont();
    Sbar_LoadPics();
    TakeOutput();
}

Drawn OverlayTest::Draw(void (*routine)()) {
    Drawn drawn;
    record = &drawn;
    last_glyph_y = -1;
    routine();
    // Quads may still wait in the batch, and would be lost to the record if they were drawn after
    // it is reset.
    Batch_Flush();
    record = nullptr;
    return drawn;
}

// The fixture of the loaders' tests, and the GL calls that it listens to.
#include "fixture.h"

#include "core/memory/cache.h"
#include "resources/palette.h"

#include <GL/gl.h>

// Stands in for two GL calls, keeping what they receive for the tests to read, and implements the
// fixture that loads models from bytes. The constructor prepares the model code and the palette
// and notes how much of the hunk is in use. Each Load first returns to that mark, and LoadFault
// checks that a failed load ended there too.
void glTexImage2D(GLenum, GLint level, GLint format, GLsizei width, GLsizei height, GLint, GLenum, GLenum,
                  const GLvoid* pixels) {
    TexelImage image(width, height);
    std::copy_n(static_cast<const Texel*>(pixels), image.texels.size(), image.texels.begin());
    sent_levels.push_back({level, format == GL_RGBA, image});
}

void glTexParameteri(GLenum, GLenum, GLint value) {
    sent_filters.push_back(value);
}

Resources::Resources() {
    Mod_Setup();
    PaletteBytes palette{};
    for (size_t i = 0; i < PALETTE_COLORS; i++)
        palette[3 * i] = static_cast<uint8_t>(i);
    VID_LoadPalette(palette);
    // Taken after the setup, so that freeing down to the mark keeps whatever the setup placed on
    // the hunk.
    level_mark = Hunk_LowUsed();
}

void Resources::NewLevel() {
    // Models are marked first, because the next two calls release memory that their records may
    // still refer to.
    Mod_MarkAllForReload();
    Hunk_FreeToLowMark(level_mark);
    Cache_FlushCommand();
}

Model& Resources::Load(std::string_view name, ByteSpan contents) {
    NewLevel();
    AddFile(name, contents);
    return *Mod_LoadByName(name, Need::Required);
}

std::string Resources::LoadFault(std::string_view name, ByteSpan contents) {
    std::string fault;
    try {
        Load(name, contents);
        return "";
    } catch (const FatalError& error) {
        fault = std::string("fatal: ") + error.what();
    } catch (const HostError& error) {
        fault = std::string("error: ") + error.what();
    }
    const Model& record = Mod_FindOrAdd(name);
    // A failed alias model must hold no data; a record of another type must still ask to be
    // loaded.
    EXPECT_TRUE(record.type == ModelType::Alias ? !record.extradata.data : record.needload) << fault;
    EXPECT_EQ(Hunk_LowUsed(), level_mark) << fault;
    return fault;
}

std::string Resources::TakeOutput() {
    std::string output = CoreFixture::TakeOutput();
    for (size_t line; (line = output.find("FindFile: ")) != std::string::npos;)
        output.erase(line, output.find('\n', line) + 1 - line);
    return output;
}

GlTexture Resources::Record(int texture) {
    for (const GlTexture& record : gl_texture_table) {
        if (record.texture == texture)
            return record;
    }
    return {};
}

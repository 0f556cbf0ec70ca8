// The search for an image file by name.
#include "resources/image.h"

#include "core/console.h"
#include "core/files/file_system.h"
#include "core/files/paths.h"
#include "core/host_state.h"
#include "resources/cvars.h"
#include "resources/texture.h"

namespace {

// Turns an image name into decoded texels or a GL texture. The search builds one path for each
// table entry, and the first file that opens goes to that entry's reader, whose result is final
// even when it is empty. The texture function leaves at once on a dedicated server, so no file is
// opened there.
struct Candidate {
    bool in_theme_folder;
    const char* extension;
    std::optional<TexelImage> (*read)(ByteSpan file, const std::string& name);
};

// The order is the priority: JPEG comes second in the theme folder but last outside it.
constexpr Candidate SEARCH_ORDER[] = {
    {true, ".tga", LoadTGA},        {true, ".jpg", Image_ReadJPEG},  {true, ".pcx", Image_ReadPCX},
    {true, ".png", Image_ReadPNG},  {false, ".tga", LoadTGA},        {false, ".pcx", Image_ReadPCX},
    {false, ".png", Image_ReadPNG}, {false, ".jpg", Image_ReadJPEG},
};

} // namespace

std::optional<TexelImage> Image_FindAndLoad(std::string_view name, bool complain) {
    std::string base(COM_CutExtension(name));
    // Liquid names start with '*', which Windows forbids in file names, so "*lava1" is looked up
    // as "#lava1".
    std::replace(base.begin(), base.end(), '*', '#');
    const std::string themed = std::string(gl_themefolder.text) + '/' + base;

    for (const Candidate& candidate : SEARCH_ORDER) {
        const std::string path = (candidate.in_theme_folder ? themed : base) + candidate.extension;
        if (std::optional<FileStream> file = COM_FindFile(path))
            return candidate.read(file->ReadRest(), path);
    }
    if (complain || debug_textures.IsOn())
        Con_Write("Couldn't load %s.tga or .pcx\n", std::string(name).c_str());
    return std::nullopt;
}

int GL_TextureFromImageFile(std::string_view name, ImageOptions options) {
    if (sys_dedicated_mode)
        return 0;
    const std::optional<TexelImage> image = Image_FindAndLoad(name, options.complain);
    return image ? GL_LoadTexture(name, image->View(), {options.mipmap, image->HasAlpha()}) : 0;
}

// The picture cache, and the pictures of the WAD2.
#include "resources/picture.h"

#include "core/console.h"
#include "core/error.h"
#include "core/files/file_system.h"
#include "core/host_state.h"
#include "core/name_map.h"
#include "core/text.h"
#include "resources/image.h"
#include "resources/texture.h"
#include "resources/wad.h"

#include <set>

namespace {

// Loads 2D pictures as textures and keeps their sizes and texture numbers in two maps, one for
// files and one for WAD lumps. Draw_CachePic looks in the map first and calls LoadPicture on a
// miss, charging the picture to its owner's share. Draw_TryCachePic wraps it for paths that may
// fail, and remembers the refused ones.
constexpr size_t MAX_REFUSED_PATHS = 1024;

// Callers hold references into these maps, so entries are added or overwritten but not erased
// here.
NameMap<Picture> picture_cache, wad_pictures;
std::array<int, 2> cached_count_by_owner{};

// Pictures are asked for every frame; these have had their console line.
std::set<std::string, std::less<>> refused_paths;

// Under "pics/", or named by its own extension, an image file needs no ".lmp" header to give it a size.
std::optional<Picture> LoadImagePicture(const std::string& path) {
    // An empty picture still counts as a result, so LoadPicture stops there and a dedicated server
    // decodes no image.
    if (sys_dedicated_mode)
        return Picture{};
    const std::optional<TexelImage> image = Image_FindAndLoad(path);
    if (!image)
        return std::nullopt;
    return Picture{image->width, image->height, GL_LoadTexture(path, image->View(), {.alpha = image->HasAlpha()})};
}

Picture LoadPicture(const std::string& path) {
    const LoadedFile file = COM_LoadIntoTemp(path);
    if (!file)
        Sys_Fatal("Draw_CachePic: failed to load '%s'", path.c_str());

    // "pics/a.lmp" and "gfx/a.tga" may take their size from an image, "gfx/a.lmp" may not. If no
    // image loads, the file is read as a lump after all.
    const bool sized_by_image = path.starts_with("pics/") || !Com_EndsWithNoCase(path, ".lmp");
    if (const std::optional<Picture> picture = sized_by_image ? LoadImagePicture(path) : std::nullopt)
        return *picture;

    const PixelView pixels = W_ViewPicture(*file, path);
    // The view points into the loaded file, so the indices are copied to outlast it.
    if (path == "gfx/menuplyr.lmp")
        menuplyr_pixels.assign(pixels.bytes.begin(), pixels.bytes.end());
    const int replacement = sized_by_image ? 0 : GL_TextureFromImageFile(path);
    // A replacement changes the texture alone: the drawn size stays that of the lump.
    return {pixels.width, pixels.height, replacement ? replacement : GL_LoadTexture(path, pixels, {.alpha = true})};
}

} // namespace

const Picture& Draw_CachePic(std::string_view path, PictureOwner owner) {
    if (const auto found = picture_cache.find(path); found != picture_cache.end())
        return found->second;

    int& menu_numcachepics = cached_count_by_owner[static_cast<size_t>(owner)];
    if (menu_numcachepics == MAX_CACHED_PICS)
        Sys_Fatal("menu_numcachepics == MAX_CACHED_PICS");
    const Picture picture = LoadPicture(std::string(path));
    // Counted after the load, so that a load that throws uses up no place.
    menu_numcachepics++;
    return picture_cache.emplace(path, picture).first->second;
}

const Picture* Draw_TryCachePic(std::string_view path) {
    if (refused_paths.contains(path))
        return nullptr;
    try {
        return &Draw_CachePic(path, PictureOwner::Game);
    } catch (const EngineError& error) {
        const std::string_view text = error.what();
        Con_Write("%s%s", error.what(), text.ends_with('\n') ? "" : "\n");
    }
    // Keeps the set bounded. After a clear, a path refused before can be reported once more.
    if (refused_paths.size() == MAX_REFUSED_PATHS)
        refused_paths.clear();
    refused_paths.emplace(path);
    return nullptr;
}

const Picture& Draw_LoadWadPic(std::string_view name) {
    const PixelView pixels = W_ViewPicture(W_LumpData(name), name);
    const std::string path = "gfx/wad/" + std::string(name);
    // A replacement is looked for only when a .tga or .pcx of that name exists.
    const bool is_replaced = COM_FindFile(path + ".tga") || COM_FindFile(path + ".pcx");
    const int replacement = is_replaced ? GL_TextureFromImageFile(path) : 0;
    const int texture = replacement ? replacement : GL_LoadTexture(name, pixels, {.alpha = true});
    // Loading a name again overwrites its entry, so references handed out earlier see the new
    // texture.
    return wad_pictures[std::string(name)] = {pixels.width, pixels.height, texture};
}

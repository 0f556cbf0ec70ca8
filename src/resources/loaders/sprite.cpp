// The sprite loader.
#include "resources/sprite.h"

#include "core/files/paths.h"
#include "core/memory/hunk.h"
#include "resources/image.h"
#include "resources/loaders/loaders.h"
#include "resources/texture.h"

namespace {

constexpr int SPRITE_VERSION = 1;
// Four numbers of four bytes: left, up, width and height.
constexpr int FRAME_HEADER_SIZE = 16;
constexpr int NUMBERS_PER_GROUP = 100;
constexpr int FIRE_CORONA = 10;

// Refuses a count that the rest of the file cannot hold, before room is made for it.
size_t CheckedFrameCount(int count, const ByteReader& reader) {
    Require(count >= 1, "an empty group");
    // Counts the headers alone, so this is a lower bound on the space needed. With 50 bytes left,
    // 3 frames pass and 4 are refused.
    Require(count <= reader.Remaining() / FRAME_HEADER_SIZE, "data past its end");
    return static_cast<size_t>(count);
}

SpriteFrame Mod_BuildSpriteFrame(const Model& model, ByteReader& reader, int64_t number) {
    const auto left = static_cast<float>(reader.I32()), up = static_cast<float>(reader.I32());
    const int width = reader.I32(), height = reader.I32();
    Image_RequireSize(width, height);
    // Taken even if an image file replaces the pixels, because the next frame starts behind them.
    const PixelView pixels{width, height, reader.Take(width * height)};

    const std::string suffix = '_' + std::to_string(number);
    // The image file is looked up by the name without its extension, while a texture made from the
    // stored pixels keeps the extension in its identifier.
    int texture = GL_TextureFromImageFile(std::string(COM_CutExtension(model.name)) + suffix, {.mipmap = true});
    if (texture == 0)
        texture = GL_LoadTexture(model.name.c_str() + suffix, pixels, {.mipmap = true, .alpha = true});
    // The edges follow from the corner and the size: left -8 and up 8 with 16 by 16 pixels give
    // down -8 and right 8.
    return {width, height, up, up - static_cast<float>(height), left, left + static_cast<float>(width), texture};
}

SpriteGroup ReadSingleFrame(const ModelLoad& load, ByteReader& reader, int64_t number) {
    const std::span<SpriteFrame> frames = Hunk_AllocArray<SpriteFrame>(1, load.hunk_name);
    frames[0] = Mod_BuildSpriteFrame(load.model, reader, number);
    return {frames};
}

SpriteGroup Mod_LoadSpriteGroup(const ModelLoad& load, ByteReader& reader, int64_t group_number) {
    const size_t count = CheckedFrameCount(reader.I32(), reader);
    const std::span<float> intervals = Hunk_AllocArray<float>(count, load.hunk_name);
    // The intervals of the whole group stand before its first frame, so they need a pass of their
    // own.
    for (float& interval : intervals) {
        interval = Mod_ReadFinite(reader);
        // Zero is refused along with negative values.
        if (interval <= 0)
            Host_Error("Mod_LoadSpriteGroup: interval<=0");
    }

    const std::span<SpriteFrame> frames = Hunk_AllocArray<SpriteFrame>(count, load.hunk_name);
    // Group 2 numbers its frames 200, 201 and so on, which keeps their texture names apart from
    // those of group 1.
    int64_t number = group_number * NUMBERS_PER_GROUP;
    for (SpriteFrame& frame : frames)
        frame = Mod_BuildSpriteFrame(load.model, reader, number++);
    return {frames, intervals};
}

void ReadHeader(Model& model, SpriteData& sprite, ByteReader& reader) {
    reader.Skip(4); // the magic
    if (const int version = reader.I32(); version != SPRITE_VERSION)
        Sys_Fatal("%s has wrong version number (%i should be %i)", model.name.c_str(), version, SPRITE_VERSION);
    sprite.type = reader.I32();
    reader.Skip(4);                                                          // the radius
    // Whole-number halves, so a width of 65 gives 32.
    const int half_width = reader.I32() / 2, half_height = reader.I32() / 2; // of the largest frame
    model.numframes = reader.I32();
    reader.Skip(4); // the beam length
    model.random_sync = reader.I32() == SYNC_RANDOM;
    if (model.numframes < 1)
        Host_Error("Mod_LoadSpriteModel: Invalid # of frames: %d\n", model.numframes);

    // The width serves both horizontal axes. A sprite of 64 by 32 reaches from -32 to 32 in x and
    // y, and from -16 to 16 in z.
    model.maxs = {static_cast<float>(half_width), static_cast<float>(half_width), static_cast<float>(half_height)};
    model.mins = -model.maxs;
}

} // namespace

void Mod_LoadSpriteModel(ModelLoad& load) {
    Model& model = load.model;
    ByteReader reader(load.file);
    // The data goes on the hunk, and the model merely points at it. It therefore lasts as long as
    // that part of the hunk does, and the manager has to reset the record when the hunk is
    // released.
    SpriteData& sprite = Hunk_Alloc<SpriteData>(load.hunk_name);
    ReadHeader(model, sprite, reader);

    // The count is checked against the remaining bytes before the array is allocated.
    const auto groups = Hunk_AllocArray<SpriteGroup>(CheckedFrameCount(model.numframes, reader), load.hunk_name);
    int64_t number = 0;
    // The type in front of an entry picks the reader. Single frames and groups share one running
    // number: a single frame uses it as it is, a group multiplies it.
    for (SpriteGroup& group : groups)
        group = (reader.I32() == TYPE_SINGLE ? ReadSingleFrame : Mod_LoadSpriteGroup)(load, reader, number++);
    sprite.groups = groups;

    model.type = ModelType::Sprite;
    model.sprite = &sprite;
    // This one sprite gets its effect by its full name, since the name tables are applied to MDL
    // models.
    if (model.name == "progs/fire.spr")
        model.effect = {MODELFX_BIGFIRE, FIRE_CORONA};
}

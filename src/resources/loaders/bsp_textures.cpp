// A map's textures: where each picture comes from, what its name stands for, and the animation chains.
#include "resources/loaders/bsp.h"

#include "core/console.h"
#include "core/crc16.h"
#include "core/host_state.h"
#include "core/memory/hunk.h"
#include "core/name_map.h"
#include "resources/cvars.h"
#include "resources/hooks.h"
#include "resources/image.h"
#include "resources/palette.h"
#include "resources/rscript.h"
#include "resources/texture.h"
#include "resources/wad.h"

namespace {

// Turns the texture lump into BrushTexture records on the hunk. Mod_ReadTextures walks the offset
// table and ReadTexture builds a record for each entry that is present, with the model's version30
// flag choosing how its picture is found. Both ways try an image file first, then pixels stored in
// the map, and end at the shared notexture; HL also asks W_GetTexture when the map has no pixels.
// Animations are linked once the whole table is read, because a frame can point to an entry that
// comes later.
constexpr int MISSING_TEXTURE = -1;
constexpr int TEXTURE_ALIGNMENT = 16;
constexpr int MIPTEX_HEADER_SIZE = 40;
constexpr int NOTEXTURE_SIZE = 16;
constexpr int MAX_CHAIN_FRAMES = 10;
constexpr int TENTHS_PER_FRAME = 2;

using EffectName = std::pair<std::string_view, TextureEffect>;

constexpr EffectName SKY_EFFECTS[] = {
    {"skyrain", TextureEffect::SkyRain},
    {"skylight", TextureEffect::SkyLight},
    {"skysnow", TextureEffect::SkySnow},
};

// Each of these names is eight characters long, and ReadEffectColor counts on that to find the
// digits behind it.
constexpr EffectName LIQUID_EFFECTS[] = {
    {"*lava_fx", TextureEffect::Lava},
    {"*tele_fx", TextureEffect::Teleport},
    {"*waterfx", TextureEffect::Water},
    {"*no_draw", TextureEffect::NoDraw},
};

BrushTexture notexture{.name = "notexture", .width = NOTEXTURE_SIZE, .height = NOTEXTURE_SIZE};

TextureEffect EffectOf(std::string_view name, std::span<const EffectName> effects) {
    for (const auto& [prefix, effect] : effects) {
        if (name.starts_with(prefix))
            return effect;
    }
    return TextureEffect::None;
}

// Three digits after the effect's name give its colour.
void ReadEffectColor(BrushTexture& texture) {
    constexpr size_t FIRST_DIGIT = 8;
    constexpr int STEP = 25;

    // The caller has matched an eight-character prefix, so substr cannot throw here; it would for
    // a shorter name.
    const std::string_view digits = texture.name.view().substr(FIRST_DIGIT);
    if (digits.size() < 3 || !Com_IsDigit(digits[0])) {
        if (debug_textures.IsOn())
            Con_Write("debug: wfx mp color found without colorized\n");
        return;
    }
    // "*lava_fx940" gives red 225, green 100 and blue 0.
    const int red = (digits[0] - '0') * STEP, green = (digits[1] - '0') * STEP, blue = (digits[2] - '0') * STEP;
    texture.effect_color = {static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue)};
    if (debug_textures.IsOn())
        Con_Write("debug: wfx Color: %d , %d, %d\n", red, green, blue);
}

bool IsLayeredSky(const BrushTexture& texture, const PixelView& pixels) {
    return texture.name.view().starts_with("sky") && pixels.width == SKY_PICTURE_WIDTH &&
           pixels.height == SKY_PICTURE_HEIGHT;
}

// The picture goes to the hook rather than to GL_LoadTexture, so texture.texture is not set on
// this path.
void UseSkyLayers(BrushTexture& texture, const PixelView& pixels) {
    texture.width = pixels.width;
    texture.height = pixels.height;
    texture.effect = EffectOf(texture.name, SKY_EFFECTS);
    resource_hooks.upload_sky_layers(pixels);
}

// Leaves width and height alone, so an image file of another resolution does not change the size
// that the map's header gave.
void UsePicture(BrushTexture& texture, const PixelView& pixels, bool has_alpha) {
    texture.has_alpha = has_alpha;
    texture.texture = GL_LoadTexture(texture.name, pixels, {.mipmap = true, .alpha = has_alpha});
}

void UseNoTexture(BrushTexture& texture) {
    texture.width = texture.height = NOTEXTURE_SIZE;
    texture.texture = R_CreateNoTexture().texture;
}

// One known texture has a damaged first row, for which its last row stands in.
std::optional<Bytes> RepairKnownTexture(const MiptexHeader& header, ByteSpan miptex, ByteSpan pixels) {
    constexpr int SIZE = 32;
    constexpr uint16_t CRC = 65393;

    // Name and size are tested before the CRC, so the slice is only taken for a 32 by 32 picture.
    // The CRC limits the repair to that one picture; another of the same name and size stays as it
    // is.
    if (header.name != "shot1sid" || header.width != SIZE || header.height != SIZE ||
        Crc16_OfBuffer(ByteReader(miptex).Slice(MIPTEX_HEADER_SIZE, SIZE * SIZE)) != CRC)
        return std::nullopt;
    Bytes repaired(pixels.begin(), pixels.end());
    std::copy(pixels.end() - SIZE, pixels.end(), repaired.begin());
    return repaired;
}

void UseMapPixels(BrushTexture& texture, const MiptexHeader& header, ByteSpan miptex) {
    PixelView pixels{header.width, header.height,
                     ByteReader(miptex).Slice(header.pixel_offset, header.width * header.height)};
    if (IsLayeredSky(texture, pixels))
        return UseSkyLayers(texture, pixels);

    // The pixel view may point into this copy, which therefore has to live until both uploads
    // below are done.
    const std::optional<Bytes> repaired = RepairKnownTexture(header, miptex, pixels.bytes);
    if (repaired)
        pixels.bytes = *repaired;
    UsePicture(texture, pixels, false);

    const std::string_view name = texture.name;
    if (!name.starts_with("nofb") && !name.starts_with("snow"))
        texture.fullbright_texture = GL_LoadFullbrightMask(name, pixels);
    texture.effect = EffectOf(name, LIQUID_EFFECTS);
    if (texture.effect != TextureEffect::None)
        ReadEffectColor(texture);
}

void LoadPictureZ1(BrushTexture& texture, const MiptexHeader& header, ByteSpan miptex) {
    if (debug_textures.IsOn())
        Con_Write("Loading %s/%s for Z1\n", gl_themefolder.text, texture.name.c_str());

    const std::optional<TexelImage> image = Image_FindAndLoad(texture.name);
    // An image file can be a layered sky too, but only at exactly the layered size. A sky image of
    // any other size is loaded as a plain picture.
    if (image && IsLayeredSky(texture, image->View()))
        UseSkyLayers(texture, image->View());
    else if (image)
        UsePicture(texture, image->View(), image->HasAlpha());
    else if (header.pixel_offset != 0)
        UseMapPixels(texture, header, miptex);
    else
        UseNoTexture(texture);
}

void LoadPictureHL(BrushTexture& texture, const MiptexHeader& header, ByteSpan miptex) {
    if (debug_textures.IsOn())
        Con_Write("%s/%s\n", gl_themefolder.text, texture.name.c_str());

    if (const std::optional<TexelImage> image = Image_FindAndLoad(texture.name))
        return UsePicture(texture, image->View(), image->HasAlpha());

    // Without an image file, transparency follows from the leading '{' of the name and not from
    // the pixels.
    texture.has_alpha = header.name.starts_with('{');
    // An offset of 0 means that the map holds no pixels for this entry, so the picture is looked
    // up by name.
    const std::optional<TexelImage> image =
        header.pixel_offset != 0 ? W_MiptexToRGBA(miptex) : W_GetTexture(header.name);
    if (!image)
        return UseNoTexture(texture);
    // The picture that was found sets the size, replacing the one from the map's header.
    texture.width = image->width;
    texture.height = image->height;
    UsePicture(texture, image->View(), texture.has_alpha);
}

BrushTexture* ReadTexture(const ModelLoad& load, ByteSpan miptex) {
    const MiptexHeader header = W_ReadMiptexHeader(miptex);
    if (header.width % TEXTURE_ALIGNMENT != 0 || header.height % TEXTURE_ALIGNMENT != 0)
        Host_Error("Texture %s is not 16 aligned", std::string(header.name).c_str());

    BrushTexture& texture = Hunk_Alloc<BrushTexture>(load.hunk_name);
    // Lower case lets the prefix tests, and the frame letters that Animation::Add counts from 'a',
    // work for names in any case.
    texture = {.name = Com_LowerCase(header.name), .width = header.width, .height = header.height};
    texture.script = RScript_FindByName(header.name);
    if (load.model.brush.version30)
        LoadPictureHL(texture, header, miptex);
    else
        LoadPictureZ1(texture, header, miptex);
    return &texture;
}

// The textures "+0name" to "+9name" and, as their alternate, "+aname" to "+jname".
struct Animation {
    // Used only to name the sequence in error messages.
    const BrushTexture* first_found;
    // Chain 0 holds the digit frames and chain 1 the letter frames. A null entry is a frame that
    // has not been seen.
    std::array<std::vector<BrushTexture*>, 2> chains;

    void Add(BrushTexture& texture) {
        const char key = texture.name.c_str()[1];
        const bool is_alternate = !Com_IsDigit(key);
        // '3' is frame 3 of chain 0 and 'c' is frame 2 of chain 1. 'k' would be frame 10 and is
        // refused, as is the terminating zero of a bare "+", which comes out negative.
        const int frame = key - (is_alternate ? 'a' : '0');
        if (frame < 0 || frame >= MAX_CHAIN_FRAMES)
            Sys_Fatal("Bad animating texture %s", first_found->name.c_str());

        std::vector<BrushTexture*>& chain = chains[is_alternate];
        // Frames may come in any order: if frame 2 is first, the chain grows to three entries with
        // two nulls, to be filled later. A repeated frame replaces the earlier one.
        chain.resize(std::max(chain.size(), static_cast<size_t>(frame) + 1));
        chain[static_cast<size_t>(frame)] = &texture;
    }

    // In a chain of three, anim_total is 6, frame 1 runs from 2 to 4, and frame 2 leads back to
    // frame 0. An empty chain does nothing. If the other chain lacks its frame 0, the alternate
    // set here is null, but linking that chain then ends in the fatal error.
    void Link(std::span<BrushTexture* const> chain, std::span<BrushTexture* const> other) const {
        const int count = static_cast<int>(chain.size());
        for (int frame = 0; frame < count; frame++) {
            BrushTexture* texture = chain[static_cast<size_t>(frame)];
            if (!texture)
                Sys_Fatal("Missing frame %i of %s", frame, first_found->name.c_str());
            texture->anim_total = count * TENTHS_PER_FRAME;
            texture->anim_min = frame * TENTHS_PER_FRAME;
            texture->anim_max = (frame + 1) * TENTHS_PER_FRAME;
            texture->anim_next = chain[static_cast<size_t>((frame + 1) % count)];
            texture->alternate = other.empty() ? nullptr : other[0];
        }
    }
};

void LinkAnimations(std::span<BrushTexture*> textures) {
    std::vector<Animation> animations;
    // Maps to indexes and not pointers, since push_back may move the animations.
    NameMap<size_t> by_name;
    for (BrushTexture* texture : textures) {
        if (!texture || !texture->name.view().starts_with('+'))
            continue;
        // Cuts off the '+' and the frame character, so "+0slip", "+1slip" and "+aslip" all share
        // the key "slip". The minimum keeps substr in range for a bare "+".
        const std::string_view name = texture->name.view().substr(std::min<size_t>(2, texture->name.size()));
        const auto [entry, is_new] = by_name.emplace(name, animations.size());
        if (is_new)
            animations.push_back({texture});
        animations[entry->second].Add(*texture);
    }
    for (const Animation& animation : animations) {
        animation.Link(animation.chains[0], animation.chains[1]);
        animation.Link(animation.chains[1], animation.chains[0]);
    }
}

} // namespace

const BrushTexture& R_CreateNoTexture() {
    if (notexture.texture == 0) {
        constexpr int HALF = NOTEXTURE_SIZE / 2;
        Bytes pixels;
        for (int y = 0; y < NOTEXTURE_SIZE; y++) {
            // The top left and bottom right squares of 8 by 8 get the transparent index, the other
            // two get 0.
            for (int x = 0; x < NOTEXTURE_SIZE; x++)
                pixels.push_back((y < HALF) == (x < HALF) ? TRANSPARENT_PALETTE_INDEX : 0);
        }
        UsePicture(notexture, {NOTEXTURE_SIZE, NOTEXTURE_SIZE, pixels}, false);
    }
    return notexture;
}

void Mod_ReadTextures(ModelLoad& load, ByteSpan lump) {
    if (lump.empty())
        return;
    ByteReader reader(lump);
    // Held in 64 bits so that count * 4 cannot overflow.
    const int64_t count = reader.I32();
    ByteReader offsets(reader.Take(count * 4));

    std::span<BrushTexture*>& textures = load.model.brush.textures;
    textures = Hunk_AllocArray<BrushTexture*>(static_cast<size_t>(count), load.hunk_name);
    for (BrushTexture*& texture : textures) {
        const int offset = offsets.I32();
        // Offsets count from the start of the lump. The table gives no lengths, so an entry is
        // handed all bytes up to the lump's end. A missing texture keeps its place as a null
        // pointer, so that the indexes of the others do not shift.
        texture = offset == MISSING_TEXTURE ? nullptr : ReadTexture(load, reader.Slice(offset, reader.Size() - offset));
    }
    LinkAnimations(textures);
}

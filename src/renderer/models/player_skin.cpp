// Player skins in the players' own colours.
#include "renderer/models/player_skin.h"

#include "core/console.h"
#include "core/error.h"
#include "resources/alias.h"
#include "resources/model.h"
#include "resources/palette.h"
#include "resources/texture.h"
#include "world/scene.h"

#include <numeric>

namespace {

// The palette is made of ramps of one hue each. A skin is painted with two of them, which stand for the player's.
constexpr int RAMP_LENGTH = 16;
// These cover palette entries 16 to 31 and 96 to 111.
constexpr int TOP_RAMP = 1, BOTTOM_RAMP = 6;
constexpr int FIRST_REVERSED_RAMP = 8;

constexpr int MAX_SKIN_WIDTH = 512, MAX_SKIN_HEIGHT = 256;

std::array<int, MAX_CLIENTS> player_skin_textures{};

// Ramps from 8 up are read backwards. For painted ramp 1, entry 16 becomes 64 with ramp 4, but 9 ×
// 16 + 15 = 159 with ramp 9.
void ReplaceRamp(ColorTranslation& translation, int painted_ramp, int ramp) {
    for (int i = 0; i < RAMP_LENGTH; i++) {
        const int shade = ramp < FIRST_REVERSED_RAMP ? i : RAMP_LENGTH - 1 - i;
        translation[painted_ramp * RAMP_LENGTH + i] = static_cast<uint8_t>(ramp * RAMP_LENGTH + shade);
    }
}

// Scales without filtering, which would mix palette indices.
TexelImage Recolored(const PixelView& skin, const ColorTranslation& translation) {
    TexelImage image(GL_UploadSize(MAX_SKIN_WIDTH), GL_UploadSize(MAX_SKIN_HEIGHT));
    const int64_t step = (int64_t{skin.width} << 16) / image.width; // with 16 bits of fraction
    for (int row = 0; row < image.height; row++) {
        const int source_row = row * skin.height / image.height;
        const ByteSpan source = skin.bytes.subspan(source_row * skin.width);
        // Starting half a step in samples the middle of each target texel, and the last position
        // still falls inside the source row. A skin 296 wide stretched to 512 has a step of 37888,
        // about 0.58 of a texel.
        int64_t position = step / 2;
        for (Texel& texel : image.Row(row)) {
            texel = vid_palette_rgba[translation[source[static_cast<size_t>(position >> 16)]]];
            position += step;
        }
    }
    return image;
}

} // namespace

ColorTranslation R_PlayerTranslation(int colors) {
    ColorTranslation translation;
    // Starts as the identity, so colours outside the two painted ramps stay as they are.
    std::iota(translation.begin(), translation.end(), 0);
    // The high four bits choose the top and the low four the bottom: 0x4D gives ramps 4 and 13.
    ReplaceRamp(translation, TOP_RAMP, colors >> 4 & 0xF);
    ReplaceRamp(translation, BOTTOM_RAMP, colors & 0xF);
    return translation;
}

void R_TranslateSkin(int player) {
    const auto slot = static_cast<size_t>(player);
    const ClientEntity& entity = client_entities[slot + 1];
    // Leaves any texture built earlier in place.
    if (!entity.model || entity.model->alias_format != AliasFormat::Mdl)
        return;

    const AliasHeader& header = Mod_Extradata(*entity.model);
    int skin = entity.skin;
    if (skin < 0 || skin >= header.skins.size()) {
        Con_Write("(%d): Invalid player skin #%d\n", player, skin);
        skin = 0;
    }
    const PixelView pixels{header.skin_width, header.skin_height, header.SkinTexels(skin)};
    if (pixels.bytes.size() % 4 != 0)
        Host_Error("R_TranslateSkin: s&3");
    if (pixels.bytes.empty())
        return;

    int& texture = player_skin_textures[slot];
    // Reserved once per player and then refilled, so the number stays the same through later
    // colour changes.
    if (texture == 0)
        texture = GL_ReserveTextures();
    GL_SendLinearRGBA(texture, Recolored(pixels, R_PlayerTranslation(cl.scores[slot].colors)), false);
}

// Gives 0 until R_TranslateSkin has built a skin for the player.
int R_PlayerSkinTexture(int player) {
    return player_skin_textures[static_cast<size_t>(player)];
}

// Writes a sprite file.
#include "formats/sprite.h"

#include "formats/byte_writer.h"

#include <algorithm>

namespace formats {

namespace {

// Lays out a sprite as one header followed by its frames. The header holds the largest picture
// size, so all pictures are measured before the first byte is written.
constexpr int SPRITE_VERSION = 1;

void PutFrame(ByteWriter& out, const SpriteFrame& frame) {
    // A frame without pictures also counts as a group, with a length of zero.
    const bool group = frame.pictures.size() != 1;
    out.I32(group);
    if (group) {
        // With an interval of 0.1, three pictures end at 0.1, 0.2 and 0.3 seconds.
        out.I32(std::ssize(frame.pictures));
        // Each picture is stored with the time at which it ends.
        for (size_t i = 1; i <= frame.pictures.size(); i++)
            out.F32(frame.interval * static_cast<float>(i));
    }
    for (const SpritePicture& picture : frame.pictures)
        out.I32(picture.left).I32(picture.up).Append(WriteLmp(picture.image));
}

} // namespace

Bytes WriteSprite(const Sprite& sprite) {
    int width = 0, height = 0;
    for (const SpriteFrame& frame : sprite.frames) {
        for (const SpritePicture& picture : frame.pictures) {
            width = std::max(width, picture.image.width);
            height = std::max(height, picture.image.height);
        }
    }
    // Half the diagonal of the largest width and height, which may come from different pictures:
    // 64 by 48 gives 80 / 2 = 40.
    const float radius = Length({static_cast<float>(width), static_cast<float>(height), 0}) / 2;

    ByteWriter out;
    out.Text("VQSP").I32(SPRITE_VERSION).I32(sprite.type).F32(radius).I32(width).I32(height);
    out.I32(std::ssize(sprite.frames)).F32(sprite.beam_length).I32(sprite.sync_type);
    for (const SpriteFrame& frame : sprite.frames)
        PutFrame(out, frame);
    return out.bytes;
}

} // namespace formats

// The table of pictures that the server, and entities with picture models, put on the screen.
#include "client/hud/screen_pics.h"

#include "client/menu/scripted_menu.h"
#include "core/console.h"
#include "core/host_state.h"
#include "core/message.h"
#include "core/numbers.h"
#include "renderer/flat/draw.h"
#include "renderer/flat/font.h"
#include "resources/model.h"
#include "resources/picture.h"
#include "world/client_state.h"
#include "world/view.h"

#include <utility>

namespace {

// Keeps a fixed table of pictures and texts and draws it each time SCR_DrawScreenPics runs. The
// server's messages add, move, change and hide entries by name, while entities add nameless ones
// that last for a single drawing. Positions are turned into screen pixels when an entry is added
// or moved, not when it is drawn. A slot is free when in_use is false, and assigning {} is how it
// is released.
constexpr size_t MAX_SCREEN_PICS = 256;

// The extended message sends this value as a byte, so the order of the entries must not change.
enum DrawType { DRAW_PLAIN, DRAW_REPEATED, DRAW_TEXT, DRAW_TRANSLUCENT, DRAW_ONE_SHOT };

using PicName = FixedString<31>;

struct Position {
    int x = 0, y = 0;
};

struct ScreenPic {
    bool in_use = false;
    PicName name = {};
    FixedString<127> picture = {}; // its path, or the text of DRAW_TEXT
    Position position = {};
    int draw_type = DRAW_PLAIN;
    int param1 = 0, param2 = 0, param3 = 0; // a count and its two steps, or an alpha in hundredths
    float one_shot_alpha = 0;
};

std::array<ScreenPic, MAX_SCREEN_PICS> screen_pics;
int one_shot_frame = 0; // the host frame that last added one

// What a coordinate is measured from, along each axis.
enum class From { Start, End, Middle };
struct Anchor {
    From x, y;
};
// The index is the anchor's code, so the order is fixed: the four corners (top left, top right,
// bottom left, bottom right), the centre, then the middles of the top, bottom, left and right
// edges.
constexpr Anchor ANCHORS[] = {
    {From::Start, From::Start}, {From::End, From::Start},     {From::Start, From::End},
    {From::End, From::End},     {From::Middle, From::Middle}, {From::Middle, From::Start},
    {From::Middle, From::End},  {From::Start, From::Middle},  {From::End, From::Middle},
};

constexpr float ENTITY_MIDDLE = 2000; // as PICTURE_MIDDLE, in the origin of an entity

// `middle` is the coordinate that stands for the centre, so smaller values lie left of it or above
// it. On a 640-pixel axis with a size of 100, End with 10 gives 640 - 110 = 530, and Middle with
// 2000 and a `middle` of 2000 gives 320 - 50 = 270.
int PlaceOnAxis(From from, double coordinate, int size, int screen_size, double middle) {
    if (from == From::End)
        coordinate = screen_size - (coordinate + size);
    else if (from == From::Middle)
        coordinate = std::floor(screen_size / 2.0) + (coordinate - size / 2.0 - middle);
    return Com_TruncateToInt(coordinate);
}

Position Place(int code, double x, double y, double middle, const Picture& size = {}) {
    // The code comes from a message or an entity's origin, so one outside the table is treated as
    // 0, the top left, and never used as an index.
    const Anchor anchor = ANCHORS[code >= 0 && code < std::ssize(ANCHORS) ? code : 0];
    return {PlaceOnAxis(anchor.x, x, size.width, video_info.width, middle),
            PlaceOnAxis(anchor.y, y, size.height, video_info.height, middle)};
}

Position ReadPosition(int anchor) {
    // Declarators are evaluated from left to right, so x is read before y. As two arguments of one
    // call, the reads could happen in either order.
    const int x = InMsg_Short(), y = InMsg_Short();
    return Place(anchor, x, y, PICTURE_MIDDLE);
}

ScreenPic* FindByName(const PicName& name) {
    for (ScreenPic& pic : screen_pics)
        if (pic.in_use && pic.name.view() == name.view())
            return &pic;
    return nullptr;
}

ScreenPic* FindFree() {
    for (ScreenPic& pic : screen_pics)
        if (!pic.in_use)
            return &pic;
    return nullptr;
}

ScreenPic ReadPic(int anchor) {
    // Braces evaluate their initialisers in order, which matches the message: name, picture, then
    // position. The reads must stay in this sequence.
    return {.in_use = true, .name = InMsg_String(), .picture = InMsg_String(), .position = ReadPosition(anchor)};
}

// A known name has its entry replaced as a whole; a new one takes the first free slot. When the
// table is full the picture is dropped silently.
void Show(const ScreenPic& pic) {
    ScreenPic* slot = FindByName(pic.name);
    if (slot || (slot = FindFree()))
        *slot = pic;
}

// Frames without overlays, such as an intermission's, would otherwise fill the table with them.
void DropUndrawnOneShots() {
    // True just for the first addition in a new host frame, so one-shots added earlier in the same
    // frame survive.
    if (std::exchange(one_shot_frame, host_frame_number) != host_frame_number)
        for (ScreenPic& pic : screen_pics)
            if (pic.draw_type == DRAW_ONE_SHOT)
                pic = {};
}

// `position` holds x, y and the anchor's code.
Position SCR_AnchorCentredPic(Vec3 position, const Picture& picture) {
    return Place(Com_TruncateToInt(position.z), position.x, position.y, ENTITY_MIDDLE, picture);
}

void SCR_AddOneShotPic(Vec3 position, float alpha, std::string_view path) {
    // Must come before FindFree, so that slots held by stale one-shots can be used again.
    DropUndrawnOneShots();
    ScreenPic* slot = FindFree();
    const Picture* picture = Draw_TryCachePic(path);
    if (slot && picture)
        *slot = {.in_use = true,
                 .picture = path,
                 .position = SCR_AnchorCentredPic(position, *picture),
                 .draw_type = DRAW_ONE_SHOT,
                 .one_shot_alpha = alpha};
}

void DrawPicture(const ScreenPic& pic, const Picture& picture) {
    const auto [x, y] = pic.position;
    switch (pic.draw_type) {
    case DRAW_REPEATED:
        // A count of 3 with steps 16 and 0 draws copies at x, x + 16 and x + 32; a count of 0 or
        // less draws nothing.
        for (int copy = 0; copy < pic.param1; copy++)
            Draw_Image(x + copy * pic.param2, y + copy * pic.param3, picture);
        break;
    case DRAW_TRANSLUCENT: return Draw_ImageAlpha(x, y, picture, static_cast<float>(pic.param1) / 100);
    case DRAW_ONE_SHOT: return Draw_ImageAlpha(x, y, picture, pic.one_shot_alpha);
    // The type byte from the server is not checked when read, so an unlisted value ends up here
    // and is drawn plainly.
    default: return Draw_Image(x, y, picture);
    }
}

} // namespace

void CL_ReadPicShow(int anchor) {
    Show(ReadPic(anchor));
}

void CL_ReadPicShowExtended(int anchor) {
    ScreenPic pic = ReadPic(anchor);
    pic.draw_type = InMsg_Byte();
    // All three are read whatever the draw type, because they are part of every such message.
    for (int* parameter : {&pic.param1, &pic.param2, &pic.param3})
        *parameter = InMsg_Short();
    Con_Write(" x: %d, y: %d \n", pic.position.x, pic.position.y);
    Show(pic);
}

void CL_ReadPicMove() {
    ScreenPic* pic = FindByName(InMsg_String());
    // Read even when the name is unknown; otherwise the leftover bytes would be taken for the next
    // message. The anchor byte comes before the coordinates.
    const Position position = ReadPosition(InMsg_Byte());
    if (pic)
        pic->position = position;
}

void CL_ReadPicChange() {
    ScreenPic* pic = FindByName(InMsg_String());
    // Read before the test for the same reason as in CL_ReadPicMove. For a DRAW_TEXT entry this
    // replaces the text.
    const std::string picture = InMsg_String();
    if (pic)
        pic->picture = picture;
}

void CL_ReadPicHide() {
    if (ScreenPic* pic = FindByName(InMsg_String()))
        *pic = {};
}

void R_DrawPicEntity(const ClientEntity& entity) {
    // An alpha of 0 counts as not set and is drawn opaque. The model's name serves as the
    // picture's path.
    SCR_AddOneShotPic(entity.origin, entity.alpha != 0 ? entity.alpha : 1, entity.model->name);
}

void SCR_DrawScreenPics() {
    for (ScreenPic& pic : screen_pics) {
        if (!pic.in_use)
            continue;
        if (pic.draw_type == DRAW_TEXT)
            Draw_Text(pic.position.x, pic.position.y, pic.picture);
        else if (const Picture* picture = Draw_TryCachePic(pic.picture))
            DrawPicture(pic, *picture);
        // Freed even if its picture could not be found, so a one-shot never outlasts this pass.
        if (pic.draw_type == DRAW_ONE_SHOT)
            pic = {};
    }
    XMenu_Draw();
}

void SCR_ClearScreenPics() {
    screen_pics = {};
}

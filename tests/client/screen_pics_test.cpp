// The pictures that the server places on the screen, and the scripted menu that is drawn after them.
#include "client/hud/screen_pics.h"
#include "client/menu/scripted_menu.h"
#include "core/host_state.h"
#include "formats/image.h"
#include "overlay_fixture.h"
#include "resources/model.h"
#include "world/client_state.h"

namespace {

using namespace testing;

// Plays the server's part: a test writes a message into net_incoming, lets the client's own
// handler read it, then checks what the overlay draws, given as picture names with positions. The
// scripted menu tests share this fixture.
struct ScreenPics : OverlayTest {
    ScreenPics() {
        XMenu_Setup();
        AddFile("a.lmp", formats::WriteLmp(formats::IndexedImage(32, 16)));
        AddFile("b.lmp", formats::WriteLmp(formats::IndexedImage(8, 8)));
    }

    // The argument's type picks its width in the message, so payloads spell uint8_t{1} where a
    // byte is read; a plain 1 would go in as a short.
    static void Put(const std::string& text) { SZ_PutString(net_incoming, text); }
    static void Put(uint8_t byte) { SZ_PutByte(net_incoming, byte); }
    static void Put(int number) { SZ_PutShort(net_incoming, number); }

    // Writes the payload in the order given and rewinds before the handler reads. The handler must
    // stop exactly at the end, so a field too many or too few fails here.
    static void Receive(auto handler, const auto&... payload) {
        SZ_Reset(net_incoming);
        (Put(payload), ...);
        InMsg_Rewind();
        handler();
        EXPECT_EQ(inmsg_cursor, net_incoming.length);
    }

    static void Show(const std::string& name, const std::string& path, int x, int y, int anchor = 0) {
        Receive([=] { CL_ReadPicShow(anchor); }, name, path, x, y);
    }

    static std::vector<std::string> Pictures() { return Draw(SCR_DrawScreenPics).pictures; }
};

TEST_F(ScreenPics, AreShownMovedChangedAndHiddenByName) {
    Show("one", "a.lmp", 1, 2);
    Show("two", "a.lmp", 3, 4);
    // A known name reuses its entry and keeps its place in the drawing order.
    Show("one", "b.lmp", 5, 6);
    EXPECT_THAT(Pictures(), ElementsAre("b 5,6", "a 3,4"));

    // Anchor 1 counts x from the right edge: 640 - 40 = 600. Names are case-sensitive, so "TWO"
    // must not move this entry.
    Receive(CL_ReadPicMove, "two", uint8_t{1}, 40, 8);
    Receive(CL_ReadPicMove, "TWO", uint8_t{0}, 0, 0);
    Receive(CL_ReadPicChange, "one", "a.lmp");
    Receive(CL_ReadPicChange, "nobody", "b.lmp");
    EXPECT_THAT(Pictures(), ElementsAre("a 5,6", "a 600,8"));

    const std::string long_name(50, 'n');
    Show(long_name, "b.lmp", 0, 0);
    Receive(CL_ReadPicHide, long_name);
    Receive(CL_ReadPicHide, "one");
    EXPECT_THAT(Pictures(), ElementsAre("a 600,8"));
    SCR_ClearScreenPics();
    EXPECT_THAT(Pictures(), IsEmpty());
}

TEST_F(ScreenPics, AnchorsPlaceMessagesAndEntities) {
    struct Case {
        int anchor;
        bool from_middle_x, from_middle_y;
        const char *message, *entity;
    };
    // An offset of 8000 in a message, or 2000 in an entity, counts from the middle of the screen:
    // 8064 gives 320 + 64 = 384. The entity is also moved back by half its width of 32, to 368.
    // Anchor 9 acts as 0.
    const Case cases[] = {
        {0, false, false, "a 64,32", "a 64,32"},    {1, false, false, "a 576,32", "a 544,32"},
        {2, false, false, "a 64,448", "a 64,432"},  {3, false, false, "a 576,448", "a 544,432"},
        {4, true, true, "a 384,272", "a 368,264"},  {5, true, false, "a 384,32", "a 368,32"},
        {6, true, false, "a 384,448", "a 368,432"}, {7, false, true, "a 64,272", "a 64,264"},
        {8, false, true, "a 576,272", "a 544,264"}, {9, false, false, "a 64,32", "a 64,32"},
    };
    ClientEntity entity;
    entity.model = &Mod_FindOrAdd("a.lmp");
    for (const Case& c : cases) {
        Show("pic", "a.lmp", 64 + 8000 * c.from_middle_x, 32 + 8000 * c.from_middle_y, c.anchor);
        entity.origin = {64.0f + 2000 * c.from_middle_x, 32.0f + 2000 * c.from_middle_y, static_cast<float>(c.anchor)};
        R_DrawPicEntity(entity);
        EXPECT_THAT(Pictures(), ElementsAre(c.message, c.entity)) << c.anchor;
    }
    // An entity's picture lasts for one drawing unless queued again; the message's picture stays.
    EXPECT_THAT(Pictures(), SizeIs(1));

    // Frames that queue the entity without drawing the overlay must not pile up: one copy is left
    // after 300.
    for (int frames_without_overlays = 0; frames_without_overlays < 300; frames_without_overlays++) {
        host_frame_number++;
        R_DrawPicEntity(entity);
    }
    EXPECT_THAT(Pictures(), SizeIs(2));
}

TEST_F(ScreenPics, MayRepeatOrBeText) {
    const auto extended = [] { CL_ReadPicShowExtended(0); };
    // The byte 1 asks for a picture, 2 for text. Three copies with a step of 10 land at x 5, 15
    // and 25.
    Receive(extended, "row", "b.lmp", 5, 6, uint8_t{1}, 3, 10, 0);
    Receive(extended, "words", "Hello", 7, 8, uint8_t{2}, 0, 0, 0);
    EXPECT_EQ(TakeOutput(), " x: 5, y: 6 \n x: 7, y: 8 \n");
    const Drawn drawn = Draw(SCR_DrawScreenPics);
    EXPECT_THAT(drawn.pictures, ElementsAre("b 5,6", "b 15,6", "b 25,6"));
    EXPECT_THAT(drawn.texts, ElementsAre("7,8 Hello"));
}

TEST_F(ScreenPics, AMissingPictureIsReportedOnceAndAFullTableDropsMore) {
    Show("lost", "nowhere.lmp", 0, 0);
    EXPECT_THAT(Pictures(), IsEmpty());
    EXPECT_THAT(TakeOutput(), HasSubstr("nowhere.lmp"));
    // The lost picture draws nothing but keeps its entry, so 255 of these 300 find room.
    for (int i = 0; i < 300; i++)
        Show(std::to_string(i), "b.lmp", i, 0);
    EXPECT_THAT(Pictures(), SizeIs(255));
    EXPECT_THAT(TakeOutput(), Not(HasSubstr("nowhere.lmp")));
}

using ScriptedMenu = ScreenPics;

TEST_F(ScriptedMenu, DrawsItsCvars) {
    Run("menu_0 Title; menu_1 First; menu_2 Second; menu_select 2");
    EXPECT_THAT(Draw(SCR_DrawScreenPics).texts, IsEmpty());
    Run("menu_mode 1");
    const Drawn drawn = Draw(SCR_DrawScreenPics);
    EXPECT_THAT(drawn.pictures, ElementsAre("menu 0,0"));
    // Items are 12 pixels apart. The selected one is drawn twice, with a marker 8 pixels to its
    // left.
    EXPECT_THAT(drawn.texts, ElementsAre("65,20 Title", "65,44 First", "65,56 Second", "65,56 Second", "57,56 \x8d"));
    Run("menu_clear; menu_select 0; menu_image nowhere.tga");
    EXPECT_THAT(Draw(SCR_DrawScreenPics), FieldsAre(IsEmpty(), IsEmpty()));
}

TEST_F(ScriptedMenu, WrapsAndRunsOnlyARealItem) {
    Run("xmenu_0 \"echo 0\"; xmenu_1 \"echo 1\"; xmenu_3 \"echo 3\"; xmenu_4 \"echo 4\"; menu_items 3");
    // Nothing runs while menu_mode is off. Once it is on, going up from 1 wraps to menu_items,
    // which is 3, and going down wraps back to 1.
    EXPECT_EQ(Run("menu_select 1; menu_exec"), "");
    EXPECT_EQ(Run("menu_mode 1; menu_up; menu_exec"), "3 \n");
    EXPECT_EQ(Run("menu_down; menu_exec"), "1 \n");
    // Items 0 and 4 have commands but lie outside 1 to 3, so they must not run.
    EXPECT_EQ(Run("menu_select 0; menu_exec; menu_select 4; menu_exec; menu_items 99; menu_select 10; menu_exec"), "");
    Run("menu_small; menu_small; menu_small; menu_big");
    EXPECT_EQ(Cvar_GetNumber("menu_scale"), 2);
}

} // namespace

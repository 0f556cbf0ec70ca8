// Text and signs over the game: colour codes, the centre print, the console panel and the icons.
#include "client/controls/keys.h"
#include "client/hud/center_print.h"
#include "client/hud/console_panel.h"
#include "client/hud/icons.h"
#include "client/screen.h"
#include "core/console.h"
#include "core/host_state.h"
#include "overlay_fixture.h"
#include "renderer/cvars.h"
#include "renderer/flat/font.h"
#include "world/client_state.h"
#include "world/view.h"

namespace {

using namespace testing;
using Texts = std::vector<std::string>;

// Starts each test in the game, with an empty console fitted to the screen's width. Both clocks
// stand at 100 and move only when a test sets them, so ages and delays are exact.
struct ScreenText : OverlayTest {
    ScreenText() {
        SCR_SetupCenterMessage();
        key_dest = KEYDEST_GAME;
        host_real_seconds = cl.time = 100;
        Con_FitToWidth(video_info.width);
        Run("clear");
    }

    static Texts CenterPrint() { return Draw(SCR_UpdateCenterMessage).texts; }
};

TEST_F(ScreenText, ColourCodesTakeNoRoomAndOneCutShortEndsTheText) {
    // A lone & is plain text, while &r followed by enough characters vanishes without leaving a
    // gap. With too little left after the code, as in "a&rb", the rest is dropped.
    const std::pair<const char*, const char*> cases[] = {
        {"&f900  A", "0,0 A"}, {"a&b", "0,0 a&b"}, {"a&f12", "0,0 a"}, {"a&rbc", "0,0 abc"}, {"a&rb", "0,0 a"}};
    // Static, so that the lambda below can read it without a capture.
    static const char* text;
    for (const auto& [given, shown] : cases) {
        text = given;
        EXPECT_THAT(Draw([] { Draw_Text(0, 0, text); }).texts, ElementsAre(shown));
    }
}

TEST_F(ScreenText, TheCentrePrintIsLaidOutByItsCode) {
    // Lines are centred with 8 pixels a character: "ab" starts at (640 - 16) / 2 = 312. Up to four
    // lines start at y 168, five at 48, and a plain line is cut at 40 characters. An unknown code
    // such as /X is printed as it stands.
    const std::pair<std::string, Texts> cases[] = {
        {"ab\ncdef", {"312,168 ab", "304,176 cdef"}},
        {"a\n\n\nb", {"316,168 a", "316,192 b"}},
        {"a\n\n\n\nb", {"316,48 a", "316,80 b"}},
        {std::string(50, 'x'), {"160,168 " + std::string(40, 'x')}},
        {"/Xab", {"304,168 /Xab"}},
        {"/Yab", {"168,320 a", "168,328 b"}},
        {"/Dab", {"52,360 a b"}},
        {"/Aab\n--cd", {"36,360 ab", "36,368 cd"}},
        {"/N55ab", {"352,240 ab"}},
        {"/O" + std::string(64, 'x'), {"20,192 " + std::string(62, 'x'), "4,204 xx"}},
    };
    for (const auto& [text, shown] : cases) {
        SCR_SetCenterMessage(text);
        EXPECT_EQ(CenterPrint(), shown) << text;
    }
}

TEST_F(ScreenText, TheCentrePrintIsTypedOutAndOutlastsItsTimeOnlyInAnIntermission) {
    SCR_SetCenterMessage("/Tabcdef");
    cl.time += 0.5;
    EXPECT_THAT(CenterPrint(), ElementsAre("304,168 abc"));
    // Typing follows cl.time, but the time left to show the message is used up by frame time, so
    // one long frame ends it.
    host_frame_seconds = 2;
    EXPECT_THAT(CenterPrint(), IsEmpty());
    cl.intermission = Intermission::Finale;
    cl.time += 2;
    // The x is the same as for "abc" above: a line keeps its place while it is typed out.
    EXPECT_THAT(CenterPrint(), ElementsAre("304,168 abcdef"));
    key_dest = KEYDEST_MENU;
    EXPECT_THAT(CenterPrint(), IsEmpty());
}

TEST_F(ScreenText, ThePanelEndsWithTheNewestLineOrMarksThatItIsScrolledBack) {
    Con_Write("one\ntwo\nthree\nfour\n");
    const auto panel = [] { return Draw([] { Con_DrawPanel(243); }).texts; };
    EXPECT_THAT(panel(), IsSupersetOf({"8,195 one", "8,219 four"}));
    // The marks take the bottom row and the row above it stays empty, so "one" moves down by a row
    // while "two" is not drawn.
    con.backscroll = 1;
    EXPECT_THAT(panel(),
                AllOf(Contains("8,203 one"), Contains(StartsWith("8,219 ^   ^")), Each(Not(HasSubstr("two")))));
}

TEST_F(ScreenText, RecentLinesAgeAndTheChatLineFollowsThem) {
    Con_RegisterKeyCommands();
    Con_Write("old\n");
    host_real_seconds += 2;
    Con_Write("new\n");
    EXPECT_THAT(Draw(Con_DrawRecentLines).texts, ElementsAre("8,0 old", "8,8 new"));
    // "old" is now 4 seconds old and gone, while "new" at 2 seconds moves up to the first row.
    host_real_seconds += 2;
    Run("messagemode2");
    Key_Handle('h', true);
    EXPECT_THAT(Draw(Con_DrawRecentLines).texts, ElementsAre("8,0 new", StartsWith("8,8 say_team: h")));
}

TEST_F(ScreenText, IconsTellOfASilentServerAndOfThreeSlowFrames) {
    SCR_LoadIcons();
    view_def = {.x = 10, .y = 20};
    cl.last_message_time = host_real_seconds - 0.2;
    EXPECT_THAT(Draw(SCR_ShowLagIcon).pictures, IsEmpty());
    host_real_seconds += 0.2;
    EXPECT_THAT(Draw(SCR_ShowLagIcon).pictures, ElementsAre("net 74,20"));

    showturtle.value = 1;
    // The 0.05 frame breaks the run, so the count starts again. The draw after the loop still has
    // 0.1 seconds and is the third slow frame in a row.
    for (const double seconds : {0.1, 0.1, 0.05, 0.1, 0.1}) {
        host_frame_seconds = seconds;
        EXPECT_THAT(Draw(SCR_ShowSlowFrameIcon).pictures, IsEmpty());
    }
    EXPECT_THAT(Draw(SCR_ShowSlowFrameIcon).pictures, ElementsAre("turtle 10,20"));
}

TEST_F(ScreenText, TheFrameRateIsSampledTenTimesASecondOfTheClientsClock) {
    // With a limit this high, every sample falls below it and croaks, which makes the sampling
    // visible.
    fpscroak.value = 1e10f;
    // The clock falls from 100.2 to 1, as on a new level. Sampling must restart from there, or 1.2
    // would give no sample.
    const std::pair<double, bool> frames[] = {{100, true}, {100.05, false}, {100.2, true}, {1, false}, {1.2, true}};
    for (const auto& [time, sampled] : frames) {
        cl.time = time;
        EXPECT_THAT(Draw(SCR_DrawFpsCounter).texts, IsEmpty());
        EXPECT_EQ(TakeOutput().ends_with(" Croak\n"), sampled) << time;
    }
    show_fps.value = 1;
    EXPECT_THAT(Draw(SCR_DrawFpsCounter).texts, ElementsAre(EndsWith(" FPS")));
}

TEST_F(ScreenText, ALevelThatNeverComesReleasesTheScreenAfterAMinute) {
    scr_loading_held = true;
    // The silence at 62 shows that the hold was released at 61, not reported again on each frame.
    for (const auto& [seconds, said] : {std::pair{59, ""}, std::pair{61, "load failed.\n"}, std::pair{62, ""}}) {
        host_real_seconds = seconds;
        SCR_RefreshScreen();
        EXPECT_EQ(TakeOutput(), said);
    }
}

} // namespace

// The status bar, the scoreboards and the intermission: which picture goes where.
#include "client/hud/intermission.h"
#include "client/hud/status_bar.h"
#include "client/screen.h"
#include "core/host_state.h"
#include "overlay_fixture.h"
#include "world/client_state.h"

namespace {

using namespace testing;

// The main bar is at (160, 456), or at (0, 456) in deathmatch.
struct StatusBar : OverlayTest {
    // The 48 status lines make room for the inventory row above the main bar. The clock stands at
    // 100, well past the item times left at zero, so that no weapon flashes unless a test asks for
    // it.
    explicit StatusBar(const std::vector<std::string>& args = {}) : OverlayTest(args) {
        scr_status_lines = 48;
        cl.max_clients = cl.view_entity = 1;
        cl.time = 100;
        cl.stats[STAT_HEALTH] = 100;
    }

    static std::vector<std::string> Pictures() { return Draw(Sbar_Render).pictures; }

    // Player i is named "p" plus i and has i frags, so the ranking runs opposite to the slots.
    static void StartDeathmatch(int players) {
        cl.game_type = GAME_DEATHMATCH;
        cl.max_clients = players;
        for (int i = 0; i < players; i++)
            cl.scores[i] = {"p" + std::to_string(i), i, i};
    }
};

// The game mode is chosen by a command line argument that the base constructor needs, hence a
// fixture of its own.
struct TavelStatusBar : StatusBar {
    TavelStatusBar() : StatusBar({"-tavel"}) {}
};

struct CindrathStatusBar : StatusBar {
    CindrathStatusBar() : StatusBar({"-cindrath"}) {}
};

TEST_F(StatusBar, ShowsNumbersIconsAndInventory) {
    // A number has three places of 24 pixels and is aligned to the right: 1234 keeps its last
    // digits, 234, and 25 leaves the first place empty. Low health and the negative ammo use the
    // anum digits.
    cl.stats[STAT_ARMOR] = 1234;
    cl.stats[STAT_HEALTH] = 25;
    cl.stats[STAT_AMMO] = -5;
    cl.stats[STAT_NAILS] = 42;
    cl.stats[STAT_ACTIVE_WEAPON] = 0x4;
    cl.items = 0x1 | 0x4 | 0x200 | 0x400 | 0x2000 | 0x4000 | 0x40000 | 0x200000 | 0x80000000;
    const Drawn drawn = Draw(Sbar_Render);
    EXPECT_THAT(drawn.pictures,
                ElementsAre("ibar 160,432", "inv_shotgun 160,440", "inv2_nailgun 208,440", "sb_key2 368,440",
                            "sb_suit 416,440", "sb_sigil4 472,440", "sbar 160,456", "num_2 184,456", "num_3 208,456",
                            "num_4 232,456", "sb_armor2 160,456", "face4 272,456", "anum_2 320,456", "anum_5 344,456",
                            "sb_nails 384,456", "anum_minus 432,456", "anum_5 456,456"));
    // The small ammo digits are characters counted from \x12 for 0, so \x16\x14 reads 42.
    EXPECT_THAT(drawn.texts, ElementsAre("186,432 \x12    \x16\x14     \x12     \x12"));

    // With 24 lines the inventory row goes and the main bar stays. No lines at all, or a console
    // over the whole screen, leave nothing to draw.
    scr_status_lines = 24;
    EXPECT_EQ(Pictures().front(), "sbar 160,456");
    scr_status_lines = 0;
    EXPECT_THAT(Pictures(), IsEmpty());
    scr_status_lines = 48;
    scr_console_height = 480;
    EXPECT_THAT(Pictures(), IsEmpty());
}

TEST_F(StatusBar, TheFaceFollowsHealthPainAndPowers) {
    // Each 20 points of health give another face, with 100 as the top. Pain that lasts until 100
    // still shows at 100. Of several powers, quad wins over invisibility, but invisibility and
    // invulnerability together win over quad.
    const std::tuple<int, unsigned, double, std::string> cases[] = {
        {5, 0, 0, "face5"},
        {150, 0, 0, "face1"},
        {79, 0, 100, "face_p2"},
        {50, 0x80000, 0, "face_invis"},
        {50, 0x100000, 0, "face_invul2"},
        {50, 0x480000, 0, "face_quad"},
        {50, 0x580000, 0, "face_inv2"},
    };
    for (const auto& [health, items, pain_until, face] : cases) {
        cl.stats[STAT_HEALTH] = health;
        cl.items = items;
        cl.face_anim_time = pain_until;
        EXPECT_THAT(Pictures(), Contains(face + " 272,456"));
    }
    // The last case still holds invulnerability, which puts the disc and sixes in place of the
    // armour's icon and number.
    EXPECT_THAT(Pictures(), IsSupersetOf({"disc 160,456", "anum_6 184,456"}));
}

TEST_F(StatusBar, AWeaponFlashesForASecondAfterItIsGained) {
    cl.items = 0x1;
    // The age in tenths of a second, modulo 5, picks the flash picture: 0.35 gives 3 and inva4,
    // 0.75 gives 7, then 2 and inva3. After a second the plain picture returns. A time in the
    // future or absurdly far back must give the plain one too.
    for (const auto& [gained, row] :
         {std::pair{99.65, "inva4"}, {99.25, "inva3"}, {98.9, "inv"}, {500, "inv"}, {-1e30, "inv"}}) {
        cl.item_times[0] = gained;
        EXPECT_THAT(Pictures(), Contains(std::string(row) + "_shotgun 160,440"));
    }
}

TEST_F(StatusBar, TheSummaryTakesItsPlaceOnRequestAndInDeath) {
    cl.level_name = "Hall";
    cl.time = 125.9;
    cl.stats[STAT_MONSTERS] = 3;
    cl.stats[STAT_TOTAL_MONSTERS] = 12;
    Run("+showscores");
    EXPECT_THAT(Draw(Sbar_Render).texts,
                IsSupersetOf({"168,460 Monsters:  3 / 12", "344,460 Time :  2:05", "376,468 Hall"}));
    Run("-showscores");
    EXPECT_THAT(Pictures(), Contains("sbar 160,456"));
    // Any health of zero or less counts as death, down to the smallest int, and the face and
    // numbers are not drawn.
    cl.stats[STAT_HEALTH] = INT_MIN;
    EXPECT_THAT(Pictures(), ElementsAre("ibar 160,432", "scorebar 160,456"));
}

TEST_F(StatusBar, DeathmatchRanksThePlayers) {
    StartDeathmatch(10);
    // A slot without a name is no player and is left out of the ranking. Entities count from 1, so
    // view entity 2 is p1.
    cl.scores[9].name = "";
    cl.scores[8].frags = 7;
    cl.view_entity = 2;
    EXPECT_THAT(Pictures(), IsSupersetOf({"sbar 0,456", "fill 194,433", "fill 290,437", "fill 324,433"}));
    const Drawn beside = Draw(Sbar_Render);
    // The board beside the bar has room for six rows of 8 pixels. With p1 eighth of nine, it shows
    // the last six, p5 to p0. The first text joins the frags strip with the board's row at the
    // same height.
    EXPECT_THAT(beside.texts, IsSupersetOf({"212,432 7   7   6   5    5  p5", "348,464 1", "324,464 \x10   \x11 p1"}));
    EXPECT_THAT(beside.texts, Not(Contains(HasSubstr("p6"))));

    const Drawn ranking = Draw(Sbar_IntermissionScreen);
    // Equal frags keep the order of the slots, so p7 comes before p8. Nine players fill the rows
    // from 40 to 120, which leaves 130 empty.
    EXPECT_THAT(ranking.texts, IsSupersetOf({"264,40 7    p7", "264,50 7    p8", "232,110 \x0c        p1"}));
    EXPECT_THAT(ranking.texts, Not(Contains(HasSubstr(",130 "))));
}

TEST_F(StatusBar, TheIntermissionShowsTimeAndTallies) {
    cl.level_completed_time = 125;
    cl.stats[STAT_SECRETS] = 1;
    cl.stats[STAT_TOTAL_MONSTERS] = 34;
    EXPECT_THAT(Draw(Sbar_IntermissionScreen).pictures,
                ElementsAre("complete 226,144", "inter 160,176", "num_2 368,184", "num_colon 394,184", "num_0 406,184",
                            "num_5 426,184", "num_1 368,224", "num_slash 392,224", "num_0 448,224", "num_0 368,264",
                            "num_slash 392,264", "num_3 424,264", "num_4 448,264"));
    // A negative time shows a zero as its last digit, not a 7.
    cl.level_completed_time = -7;
    EXPECT_THAT(Draw(Sbar_IntermissionScreen).pictures, Contains("num_0 426,184"));
    EXPECT_THAT(Draw(Sbar_FinaleScreen).pictures, ElementsAre("finale 176,16"));
}

TEST_F(TavelStatusBar, HasItsOwnWeaponsItemsAndTeamBox) {
    cl.items = 0x1000000 | 0x8000000 | 0x20000000;
    EXPECT_THAT(Pictures(), Contains("r_invbar2 160,432"));
    // The weapon is drawn because it is active, though its bit is not in cl.items. Holding one of
    // this mode's weapons also changes the inventory background.
    cl.stats[STAT_ACTIVE_WEAPON] = 4096 << 3;
    EXPECT_THAT(Pictures(), IsSupersetOf({"r_invbar1 160,432", "r_multirock 280,440", "r_shield1 448,440",
                                          "sb_armor2 160,456", "r_ammomulti 384,456"}));
    EXPECT_THAT(Pictures(), Not(Contains(StartsWith("sb_sigil"))));

    StartDeathmatch(2);
    teamplay.value = 4;
    EXPECT_THAT(Pictures(), IsSupersetOf({"r_teambord 112,456", "fill 113,459", "fill 113,468"}));
    // Entity 900 is no player and has no score to take team colours from, so the face is drawn
    // instead.
    cl.view_entity = 900;
    EXPECT_THAT(Pictures(), Contains("face1 112,456"));
}

TEST_F(CindrathStatusBar, MovesTheKeysAndSharesTheGrenadesPlace) {
    cl.items = 0x80 | 0x20000 | 0x800000 | 0x2000000;
    EXPECT_THAT(Pictures(),
                IsSupersetOf({"inv_laser 336,440", "inv_mjolnir 360,440", "sb_eshld 464,440", "sb_key1 369,459"}));
    EXPECT_THAT(Pictures(), Not(Contains("sb_key1 352,440")));

    // Both launchers share one place, so exactly one picture may name prox. The active launcher
    // comes first in its name, and inv2 marks that one of them is active.
    const std::tuple<unsigned, int, std::string> cases[] = {
        {0x10000, 0x10000, "inv2_prox"},
        {0x10010, 0, "inv_prox_gren"},
        {0x10010, 0x10000, "inv2_prox_gren"},
        {0x10010, 0x10, "inv2_gren_prox"},
    };
    for (const auto& [items, active, picture] : cases) {
        cl.items = items;
        cl.stats[STAT_ACTIVE_WEAPON] = active;
        EXPECT_THAT(Pictures(), AllOf(Contains(picture + " 256,440"), Contains(HasSubstr("prox")).Times(1)));
    }
}

} // namespace

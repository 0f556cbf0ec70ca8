// The pictures of the menus. The engine lays them out in a column 320 pixels wide.
#include "sample/pictures/pictures.h"

#include "sample/catalog.h"
#include "sample/models/figures.h"
#include "sample/models/portrait.h"
#include "sample/models/props.h"
#include "sample/pictures/drawing.h"
#include "sample/pictures/font.h"

namespace sample {

namespace {

// Draws the titles, lists, ornaments, text boxes, help pages, class pictures and crosshairs of the
// menus, and stores them among the game's files. Tables hold the words, and the functions turn
// each entry into a picture. Most go through a Drawing and AddPicture, which stores a palette and
// a true-colour version. Help pages and text boxes work on plain canvases at screen size instead,
// and are stored by palette alone.
constexpr int PAGE_WIDTH = 320, PAGE_HEIGHT = 200;
// Shared by the lists and the cursor, so that a cursor picture is as high as one row.
constexpr int ROW_HEIGHT = 20;
constexpr int TITLE_HEIGHT = 24;
constexpr int CURSOR_FRAMES = 6;

struct Heading {
    const char* name;
    const char* text;
    // Must leave room for the words and for the rule on either side, so the longer titles set
    // their own.
    int width = 216;
};

constexpr Heading HEADINGS[] = {
    {"ttl_main", "Main Menu"},
    {"ttl_sgl", "Single Player"},
    {"ttl_cstm", "Customize Keys", 248},
    {"p_multi", "Multiplayer"},
    {"p_option", "Options"},
    {"p_load", "Load Game"},
    {"p_save", "Save Game"},
    {"pause", "Paused", 128},
    {"ranking", "Rankings"},
    {"complete", "Completed", 188},
    {"finale", "The Stars Are Still", 288},
};

struct List {
    const char* name;
    // The vector is why LISTS is const and not constexpr like the other tables.
    std::vector<std::string_view> rows;
    int drop = 0; // the engine spaces the kinds of network closer than the cursor's rows
    Ramp ramp = Ramp::Sand;
};

const List LISTS[] = {
    {"mainmenu", {"Single Player", "Multiplayer", "Options", "Help", "Quit"}},
    {"sp_menu", {"New Game", "Load", "Save"}},
    {"mp_menu", {"Join a Game", "New Game", "Setup"}},
    {"netmen3", {"IPX"}, 2},
    {"netmen4", {"TCP/IP"}, 3},
    {"dim_ipx", {"IPX"}, 2, Ramp::Granite},
    {"dim_tcp", {"TCP/IP"}, 3, Ramp::Granite},
};

struct HelpPage {
    const char* title;
    const char* terms; // a column of its own, in brass
    const char* text;
    // Null leaves the right side of the page free for longer lines.
    Mesh (*subject)() = nullptr;
};

// Terms and text are printed as separate columns, so their line breaks must match, blank rows
// included. Ten rows end at 155, well above the footer at 178. Beside a subject a line holds 23
// glyphs: from 18 they reach 202, and the model starts at 206.
constexpr HelpPage HELP_PAGES[] = {
    {"The Observatory", nullptr,
     "High in the mountains\nthe star-readers built\na temple, and left it\nto their machines.\n\n"
     "The orrery still turns.\nThe sentinels still\nkeep watch.\n\nFind the way through.",
     [] { return Orrery(0.06f); }},
    {"Moving", "W S\nA D\nMouse\nSpace\nC\nShift\n\nTab\nPause\nEscape",
     "forward and back\nstep sideways\nlook around\njump, swim up\nswim down\nrun\n\nshow the score\nstop the "
     "clock\nthis menu"},
    {"Weapons", nullptr,
     "Mouse 1 fires. Keys 1\nand 2 choose a weapon.\n\nThe scatter gun hits\nat once, and hardest\nfrom close by.\n\n"
     "Rockets hurt all who\nstand near the blast,\nincluding you.",
     Launcher},
    {"Supplies", nullptr,
     "Red flasks heal.\n\nArmour takes a share\nof every blow.\n\nShells and rockets\nfeed your weapons.\n\n"
     "Not all of them lie\nin plain sight.",
     HealthFlask},
    {"Sentinels", nullptr,
     "Stone and clockwork,\nwound up long ago.\n\nOnce a sentinel has\nseen you it will not\ngive up the chase.\n\n"
     "Keep out of reach of\nits fists.",
     [] { return Sentinel(SENTINEL_STAND.first); }},
    {"More Keys", "F1\nF2 F3\nF4\nF6 F9\nF10\nF12\n- =\nM\nT\n~",
     "these pages\nsave, load\noptions\nquick save, quick load\nquit\nscreenshot\nsize of the view\neffects menu\n"
     "talk to other players\nconsole"},
};

// The class menu shows each class as a constellation.
constexpr std::pair<const char*, const char*> CLASSES[] = {
    {"mech3", "Automaton"}, {"spider3", "Spider"}, {"fallen3", "Fallen"}, {"harv3", "Harvester"},
    {"zepe3", "Airship"},   {"herc3", "Giant"},    {"mamu3", "Mammoth"},  {"heav3", "Anvil"},
};

// Strokes around 4, 4.
constexpr std::string_view CROSSHAIRS[] = {"4042 4648 0424 6484 44", "44", "264466", "1133 7153 1735 7755"};

// Centred lettering between two rules that end in stars.
void DrawHeading(Drawing& drawing, std::string_view text, float y) {
    const Shape words = Centered(Lettering(text, 13), drawing.width / 2.0f, y + 5);
    const float start = words.Mins().x - 10;
    // The words are centred, so the mirror image of the left star's place is right for the other
    // one.
    for (float x : {start, drawing.width - start}) {
        // The comparison is exact, as x is a copy of start. A rule stops 2 pixels short of the
        // border: with start at 20 it is 18 long, and it never exceeds 34.
        const float outward = x == start ? -1 : 1, length = std::min(start - 2, 34.0f);
        drawing.Emboss({{{{x, y + 12}, {x + outward * length, y + 12}}}, 0.5f}, Ramp::Brass, 0.6f);
        // After the rule, so the star covers its inner end.
        drawing.Emboss(Starburst(x, y + 12, 5, 1.6f, 4), Ramp::Glyph);
    }
    drawing.Emboss(words, Ramp::Brass, 0.76f);
}

void AddWords(Game& game) {
    for (const Heading& heading : HEADINGS) {
        Drawing drawing(heading.width, TITLE_HEIGHT);
        DrawHeading(drawing, heading.text, 0);
        AddPicture(game, std::string("gfx/") + heading.name, drawing);
    }
    for (const List& list : LISTS) {
        // The drop adds to the height as well, or it would push the last row towards the lower
        // border: one row with a drop of 2 makes 22.
        Drawing drawing(200, ROW_HEIGHT * static_cast<int>(list.rows.size()) + list.drop);
        for (size_t row = 0; row < list.rows.size(); row++)
            drawing.Emboss(Lettering(list.rows[row], 12).Moved(5, 4 + list.drop + ROW_HEIGHT * row), list.ramp, 0.82f);
        AddPicture(game, std::string("gfx/") + list.name, drawing);
    }

    Drawing tallies(160, 120);
    // Three labels 14 high at 13, 53 and 93 leave 13 pixels above the first and below the last.
    float y = 13;
    for (std::string_view label : {"Time", "Secrets", "Kills"}) {
        tallies.Emboss(Lettering(label, 14).Moved(40, y), Ramp::Brass);
        y += 40;
    }
    AddPicture(game, "gfx/inter", tallies);
}

void AddOrnaments(Game& game) {
    Drawing plaque(32, 144);
    plaque.Panel(0, 0, 32, 144).Emboss(Starburst(16, 18, 9, 2.8f, 4), Ramp::Glyph);
    constexpr std::string_view NAME = "ZELVO";
    // The five letters start at 34 and follow every 21 pixels. The last one ends at 131, inside
    // the 144 of the plaque.
    for (size_t i = 0; i < NAME.size(); i++)
        plaque.Emboss(Centered(Lettering(NAME.substr(i, 1), 13), 16, 34 + 21 * i), Ramp::Brass, 0.76f);
    AddPicture(game, "gfx/zplaque", plaque);

    constexpr int TEETH = 8;
    for (int frame = 0; frame < CURSOR_FRAMES; frame++) {
        Drawing cursor(16, ROW_HEIGHT);
        // The turn grows by 1/48 a frame, so six frames cover 1/8, the step from one tooth to the
        // next. The frame after the last would look like the first, and the animation loops
        // without a jump.
        cursor.Emboss(Starburst(8, 10.5f, 7.5f, 4.6f, TEETH, static_cast<float>(frame) / (CURSOR_FRAMES * TEETH)),
                      Ramp::Brass);
        AddPicture(game, "gfx/menudot" + std::to_string(frame + 1), cursor.Emboss(Disc(8, 10.5f, 2.4f), Ramp::Glyph));
    }

    AddPicture(game, "gfx/bigbox", Drawing(72, 72).Panel(0, 0, 72, 72));
    // Rendered at its final size and stored by palette only, without a Drawing.
    game.packed["gfx/menuplyr.lmp"] = formats::WriteLmp(Quantize(Portrait(Player(PLAYER_STAND.first), 30, 5, 48, 56)));
    game.packed["gfx/menu.tga"] =
        formats::WriteTga(Drawing(320, 205).Panel(36, 6, 248, 150).Texture(), {.run_length = true});
}

// The nine kinds of piece that text boxes are tiled from, cut out of one small panel.
void AddTextBox(Game& game) {
    struct Piece {
        const char* name;
        int x, y, width;
    };
    // Place and width within the panel; the height is always GLYPH_SIZE. The columns of 8, 16 and
    // 8 add up to the panel's 32.
    constexpr Piece PIECES[] = {{"tl", 0, 0, 8},   {"tm", 8, 0, 16},   {"tr", 24, 0, 8}, {"ml", 0, 8, 8},
                                {"mm", 8, 8, 16},  {"mm2", 8, 16, 16}, {"mr", 24, 8, 8}, {"bl", 0, 24, 8},
                                {"bm", 8, 24, 16}, {"br", 24, 24, 8}};
    // Taken at screen size, so that the offsets in PIECES count pixels.
    const Canvas panel = Drawing(32, 32).Panel(1, 1, 30, 30).Pixels();
    for (const Piece& piece : PIECES) {
        Canvas cut(piece.width, GLYPH_SIZE);
        // The negative offset brings the piece's corner to 0, 0: for "br" the panel moves 24 left
        // and 24 up, and the cut keeps its last 8 by 8.
        Stamp(cut, panel, -piece.x, -piece.y);
        game.packed[std::string("gfx/box_") + piece.name + ".lmp"] = formats::WriteLmp(Quantize(cut));
    }
}

Canvas HelpPicture(const HelpPage& page, size_t number) {
    Drawing drawing(PAGE_WIDTH, PAGE_HEIGHT);
    // The panel is opaque inside its frame, so it has to come before the title and the model.
    DrawHeading(drawing.Panel(0, 0, PAGE_WIDTH, PAGE_HEIGHT), page.title, 12);
    if (page.subject)
        drawing.Show(page.subject(), 35, 14, 206, 48, 100, 110);

    // Padded to a power of two, so that the engine does not blur the glyphs by scaling it.
    Canvas canvas(512, 256);
    // The page fills the top left 320 by 200. Text is printed after the drawing has been shrunk,
    // so each glyph keeps its exact texels.
    Stamp(canvas, drawing.Pixels(), 0, 0);
    // A null pointer must not become a string_view, hence the test. Terms start at 36 and the text
    // beside them at 108, which leaves room for nine glyphs.
    if (page.terms)
        Print(canvas, 36, 48, page.terms, Ramp::Brass);
    Print(canvas, page.terms ? 108 : 18, 48, page.text, Ramp::Slate);
    const std::string footer = "< " + std::to_string(number) + " of " + std::to_string(std::size(HELP_PAGES)) + " >";
    // "< 3 of 6 >" is ten glyphs or 80 pixels wide, so it starts at 120. The cast keeps the sum
    // signed.
    Print(canvas, (PAGE_WIDTH - GLYPH_SIZE * static_cast<int>(footer.size())) / 2, 178, footer, Ramp::Teal);
    return canvas;
}

Drawing Constellation(std::string_view name, uint32_t seed) {
    constexpr int STARS = 7;
    // A fixed seed gives the same picture on every run. The distances are drawn first and the
    // sizes later from the same sequence, so another order would change the constellations.
    Random random(seed);
    Path figure;
    for (int star = 0; star < STARS; star++) {
        const float angle = TAU * star / STARS, reach = random.Between(0.3f, 1);
        // The stars go round 80, 48 at equal angles and only their distance varies. They stay
        // within 22 to 138 across and 14 to 82 down, clear of the name at 95.
        figure.push_back({80 + 58 * reach * std::cos(angle), 48 + 34 * reach * std::sin(angle), 0});
    }
    Drawing drawing(160, 120);
    drawing.Panel(0, 0, 160, 120).Fill({{figure}, 0.4f}, Shade(Ramp::Teal, 0.6f));
    for (Vec3 star : figure)
        drawing.Emboss(Starburst(star.x, star.y, random.Between(3.5f, 7), 1.5f, 4), Ramp::Glyph, 0.85f);
    return drawing.Emboss(Centered(Lettering(name, 12), 80, 95), Ramp::Brass);
}

// The engine puts a crosshair's top edge 8 pixels above the middle of the screen, and its left edge 16 to the left.
void AddCrosshairs(Game& game) {
    constexpr int SLOTS = 10;
    constexpr const char* TINTS[] = {"set red 0.75 set green 1 set blue 1", "set red 1 set green 0.8 set blue 0.3",
                                     "set red 1 set green 0.3 set blue 0.2"};
    std::string script;
    for (size_t slot = 0; slot < SLOTS; slot++) {
        // Ten slots share four figures, and the tint changes after each round of four: slot 5 is
        // figure 1 in the second tint. Three tints allow 12 slots at most.
        const size_t kind = slot % std::size(CROSSHAIRS);
        const std::string name = "gfx/crosshair" + std::to_string(kind);
        // The middle of the strokes, 4, 4, becomes 6, 6 when scaled and 16, 8 when moved, which is
        // the middle of the 32 by 16 picture.
        const Shape figure = Strokes(CROSSHAIRS[kind], 1.5f, 0.9f).Moved(10, 2);
        // Slots with the same figure write the same file again, with the same contents.
        game.packed[name + ".tga"] =
            formats::WriteTga(ToRgba(Drawing(32, 16).Emboss(figure, Ramp::Grey, 1.3f).Pixels()));
        // The sizes in the script have to match the picture above.
        script += std::to_string(slot) + " { file " + name + " set xsize 32 set ysize 16 set alpha 0.8 " +
                  TINTS[slot / std::size(CROSSHAIRS)] + " }\n";
    }
    game.packed["scripts/crosshair.txt"] = TextFile(script);
}

} // namespace

void AddMenus(Game& game) {
    AddWords(game);
    AddOrnaments(game);
    AddTextBox(game);
    AddCrosshairs(game);
    // Files count from 0, while the footers count from 1.
    for (size_t page = 0; page < std::size(HELP_PAGES); page++)
        game.packed["gfx/help" + std::to_string(page) + ".lmp"] =
            formats::WriteLmp(Quantize(HelpPicture(HELP_PAGES[page], page + 1)));
    // Seeds follow the order of CLASSES, from 1 to 8, so moving an entry gives it another
    // constellation.
    uint32_t seed = 0;
    for (const auto& [file, name] : CLASSES)
        AddPicture(game, std::string("gfx/mech/") + file, Constellation(name, ++seed));
}

} // namespace sample

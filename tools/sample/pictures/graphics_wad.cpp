// The lumps of "gfx.wad". The engine fixes their names, also for things that this game does not have.
#include "sample/pictures/pictures.h"

#include "formats/wad.h"
#include "sample/models/props.h"
#include "sample/pictures/drawing.h"
#include "sample/pictures/font.h"

#include <optional>

namespace sample {

namespace {

// Draws the status bar, its icons, weapons and faces, the console font and the backdrop tile, and
// packs them into one archive. The functions that add pictures share a Wad, which collects the
// palette lumps in a list, while the true-colour copies go straight into the game's files.
// AddGraphicsWad runs them one after another and writes the archive last, since a lump added after
// that would be lost.
constexpr int BAR_WIDTH = 320;
constexpr int CELL = 24; // the height of a bar, and the side of a digit or a large icon
constexpr int SLOT_HEIGHT = 16;
constexpr int TILE_SIZE = 64;
constexpr int FLASH_FRAMES = 5;

// Holds the game by reference, so it must not outlive it. AddLump serves the pictures that have no
// true-colour copy.
struct Wad {
    Game& game;
    std::vector<formats::Lump> lumps;

    void AddLump(const std::string& name, const Canvas& pixels) {
        lumps.push_back({name, formats::LumpType::Picture, formats::WriteLmp(Quantize(pixels))});
    }

    // With a true-colour copy, which the engine prefers.
    void Add(const std::string& name, const Drawing& drawing) {
        AddLump(name, drawing.Pixels());
        game.packed["gfx/wad/" + name + ".tga"] = formats::WriteTga(drawing.Texture(), {.run_length = true});
    }
};

// Figures on a grid of 0 to 8.
constexpr std::string_view SHIELD = "114071754815";
constexpr std::string_view KEY = "042243838676754526 14233425";
constexpr std::string_view SPARK = "50153528734360";
constexpr std::string_view DARTS = "1022280802 4052583832 7082886862";
constexpr std::string_view DROP = "40757758381715";
constexpr std::string_view EYE = "042262846626 43344554";
// Each pair of digits is a corner, column first: 4, 0 then 8, 4 then 4, 8 then 0, 4 is a diamond.
// A space starts another outline.
constexpr std::string_view GEM = "40844804";
constexpr std::string_view SHARD = "40644824";
constexpr std::string_view FEATHER = "08246080826547";
constexpr std::string_view HOURGLASS = "107054781834";
constexpr std::string_view CHIP = "02828606 13153533 53557573";
constexpr std::string_view BROKEN_LINK = "0323223236262505 8363625256666585";

struct Icon {
    const char* name;
    int width, height;
    Ramp ramp;
    std::string_view figure;
};

// Figures are shared, and the ramp tells their icons apart, as with the three suits of armour.
constexpr Icon ICONS[] = {
    {"sb_armor1", CELL, CELL, Ramp::Slate, SHIELD},
    {"sb_armor2", CELL, CELL, Ramp::Brass, SHIELD},
    {"sb_armor3", CELL, CELL, Ramp::Blood, SHIELD},
    {"sb_nails", CELL, CELL, Ramp::Slate, DARTS},
    {"sb_cells", CELL, CELL, Ramp::Glyph, SPARK},
    {"r_ammolava", CELL, CELL, Ramp::Amber, DARTS},
    {"r_ammomulti", CELL, CELL, Ramp::Copper, DARTS},
    {"r_ammoplasma", CELL, CELL, Ramp::Violet, SPARK},
    {"sb_key1", 16, 16, Ramp::Slate, KEY},
    {"sb_key2", 16, 16, Ramp::Brass, KEY},
    {"sb_invis", 16, 16, Ramp::Night, EYE},
    {"sb_invuln", 16, 16, Ramp::Amber, SHIELD},
    {"sb_suit", 16, 16, Ramp::Moss, DROP},
    {"sb_quad", 16, 16, Ramp::Violet, SPARK},
    {"sb_wsuit", 16, 16, Ramp::Night, DROP},
    {"sb_eshld", 16, 16, Ramp::Glyph, SHIELD},
    {"r_shield1", 16, 16, Ramp::Teal, GEM},
    {"r_agrav1", 16, 16, Ramp::Sand, FEATHER},
    {"sb_sigil1", 8, 16, Ramp::Glyph, SHARD},
    {"sb_sigil2", 8, 16, Ramp::Amber, SHARD},
    {"sb_sigil3", 8, 16, Ramp::Violet, SHARD},
    {"sb_sigil4", 8, 16, Ramp::Moss, SHARD},
    {"ram", 32, 32, Ramp::Amber, CHIP},
    {"net", 32, 32, Ramp::Blood, BROKEN_LINK},
    {"turtle", 32, 32, Ramp::Sand, HOURGLASS},
};

// Weapons that this game lacks borrow a gun, and are told apart by the colour of a gem.
struct WeaponSlot {
    const char* name;
    // A function rather than a mesh, so the table can be constexpr. The gun is built anew for each
    // picture.
    Mesh (*gun)();
    std::optional<Ramp> gem = {};
};

// Each of the 12 names yields seven pictures: one at rest, one in hand and five of the flash, so
// 84 in all.
constexpr WeaponSlot WEAPONS[] = {
    {"shotgun", ScatterGun},
    {"sshotgun", ScatterGun, Ramp::Blood},
    {"nailgun", ScatterGun, Ramp::Slate},
    {"snailgun", ScatterGun, Ramp::Violet},
    {"rlaunch", Launcher},
    {"srlaunch", Launcher},
    {"lightng", Launcher, Ramp::Glyph},
    {"laser", ScatterGun, Ramp::Amber},
    {"mjolnir", Launcher, Ramp::Night},
    {"gren_prox", Launcher, Ramp::Moss},
    {"prox_gren", Launcher, Ramp::Copper},
    {"prox", Launcher, Ramp::Blood},
};

// These show only while they are in hand.
constexpr WeaponSlot ALTERNATE_WEAPONS[] = {
    {"r_lava", ScatterGun, Ramp::Amber},    {"r_superlava", ScatterGun, Ramp::Fire}, {"r_gren", Launcher, Ramp::Moss},
    {"r_multirock", Launcher, Ramp::Blood}, {"r_plasma", Launcher, Ramp::Violet},
};

struct Face {
    const char* name;
    Ramp helmet, eyes;
    // At most 4, the number of cracks that FacePicture can draw.
    int wounds = 0;
    bool wincing = false;
};

constexpr Face POWERED_FACES[] = {
    {"face_invis", Ramp::Granite, Ramp::Night},
    {"face_invul2", Ramp::Amber, Ramp::Fire},
    {"face_inv2", Ramp::Granite, Ramp::Fire},
    {"face_quad", Ramp::Violet, Ramp::Violet},
};

// The engine takes index 0 of the font as transparent.
void AddFont(Wad& wad) {
    Bytes pixels = Quantize(ConsoleFont()).pixels;
    // Solid texels must leave index 0 before the transparent ones move in. In the other order this
    // line would turn the background solid too.
    std::replace(pixels.begin(), pixels.end(), uint8_t{0}, ShadeIndex(Ramp::Slate, 0));
    std::replace(pixels.begin(), pixels.end(), formats::TRANSPARENT_INDEX, uint8_t{0});
    // Just the indices, with no size in front of them, hence a raw lump instead of a picture.
    wad.lumps.push_back({"conchars", formats::LumpType::Raw, pixels});
}

Drawing Numeral(std::string_view text, int width, Ramp ramp) {
    // Letters 15 high in a cell of 24 leave 4.5 above and below.
    return Drawing(width, CELL).Emboss(Centered(Lettering(text, 15), width / 2.0f, 4.5f), ramp, 0.8f);
}

void AddNumerals(Wad& wad) {
    // Both sets hold the ten digits and a minus, for example "num_7" and "anum_7". The colon and
    // the slash below exist in the first alone.
    for (const auto& [prefix, ramp] : {std::pair{"num_", Ramp::Sand}, std::pair{"anum_", Ramp::Blood}}) {
        for (int digit = 0; digit < 10; digit++)
            wad.Add(prefix + std::to_string(digit), Numeral(std::to_string(digit), CELL, ramp));
        // One side has to be a std::string, as two character pointers cannot be added.
        wad.Add(prefix + std::string("minus"), Numeral("-", CELL, ramp));
    }
    wad.Add("num_colon", Numeral(":", 14, Ramp::Sand));
    wad.Add("num_slash", Drawing(16, CELL).Emboss(Strokes("4127", 2.9f, 1.4f), Ramp::Sand));
}

void AddIcons(Wad& wad) {
    for (const Icon& icon : ICONS) {
        // The grid of 8 is scaled to the height less a margin of 2 at top and bottom: 2.5 pixels a
        // unit at height 24, and 1.5 at height 16. Centring goes by the figure's own extent, so
        // the narrow shards, 6 pixels wide at that scale, fit an icon of 8.
        const Shape figure = Centered(Solid(icon.figure, (icon.height - 4) / 8.0f), icon.width / 2.0f, 2);
        wad.Add(icon.name, Drawing(icon.width, icon.height).Emboss(figure, icon.ramp));
    }
    wad.Add("sb_shells", Drawing(CELL, CELL).Show(ShellBox(), 25, 18, 2, 2, 20, 20));
    wad.Add("sb_rocket", Drawing(CELL, CELL).Show(RocketRack(), 60, 10, 2, 2, 20, 20));
    // The disc is embossed second, so it covers the middle of the star.
    wad.Add("disc", Drawing(CELL, CELL)
                        .Emboss(Starburst(12, 12, 11, 8, 10), Ramp::Brass, 0.6f)
                        .Emboss(Disc(12, 12, 4), Ramp::Glyph));
    wad.Add("r_teambord", Drawing(CELL, CELL).Emboss(Outline(Box(1, 2, 22, 20), 0.7f), Ramp::Brass));
}

Drawing SlotPicture(const WeaponSlot& slot, Texel light) {
    Drawing drawing(CELL, SLOT_HEIGHT);
    // The glow and the underline come first, so the gun lies over them. Light with an alpha of 0
    // leaves both invisible.
    drawing.Halo(Box(7, 7, 10, 2), light, 7).Fill(Box(2, 14, 20, 1), light).Show(slot.gun(), 90, 0, 1, 2, 22, 11);
    // Last, or the gun would hide it.
    if (slot.gem)
        drawing.Emboss(Disc(19, 11, 1.6f), *slot.gem);
    return drawing;
}

void AddWeapons(Wad& wad) {
    const Texel in_hand = {Shade(Ramp::Glyph, 0.55f).color, 0.85f};
    for (const WeaponSlot& slot : WEAPONS) {
        wad.Add("inv_" + std::string(slot.name), SlotPicture(slot, {}));
        wad.Add("inv2_" + std::string(slot.name), SlotPicture(slot, in_hand));
        for (int frame = 1; frame <= FLASH_FRAMES; frame++) {
            // The alpha falls from 0.84 in frame 1 to 0.2 in frame 5. More than six frames would
            // make it negative.
            const Texel flash = {Shade(Ramp::Brass, 1).color, 1 - 0.16f * frame};
            wad.Add("inva" + std::to_string(frame) + "_" + slot.name, SlotPicture(slot, flash));
        }
    }
    // One picture each, under the bare name, always lit as in hand.
    for (const WeaponSlot& slot : ALTERNATE_WEAPONS)
        wad.Add(slot.name, SlotPicture(slot, in_hand));
}

// The player's mask and goggles, cracked once for each wound.
Drawing FacePicture(const Face& face) {
    // One stroke for each wound. Wounds add up, so the third face shows the first two cracks.
    constexpr std::string_view CRACKS[] = {"615263", "162627", "213223", "776656"};
    Drawing drawing(CELL, CELL);
    // Drawn first, to glow from behind the mask. It reaches 14 pixels from the middle of a cell
    // that ends at 12, so the borders cut it off.
    if (face.wincing)
        drawing.Halo(Disc(12, 12, 8), Shade(Ramp::Blood, 0.75f), 6);
    drawing.Emboss(Solid("137376583816", 3).Moved(0, -1.5f), Ramp::Slate, 0.42f);
    // The mask spans 3 to 21 across and the helmet 1.6 to 22.4. Both are centred on 12, as are the
    // eyes, and a change to scale or offset has to keep that.
    drawing.Emboss(Solid("0413213050617384", 2.6f).Moved(1.6f, 0.5f), face.helmet, 0.62f);
    for (float x : {8.2f, 15.8f}) {
        // A box of no height, outlined, makes a slit for an eye that is squeezed shut.
        const Shape eye = face.wincing ? Outline(Box(x - 1.8f, 14, 3.6f, 0), 0.8f) : Disc(x, 14, 2.3f);
        drawing.Emboss(eye, face.eyes, 0.75f);
    }
    // Three short upright bars at 10, 12 and 14 form the mouth grille.
    drawing.Fill(Strokes("0001 1011 2021", 2, 0.45f).Moved(10, 18.5f), INK);
    for (int wound = 0; wound < face.wounds; wound++)
        drawing.Fill(Strokes(CRACKS[wound], 2.8f, 0.6f).Moved(1, 0), Shade(Ramp::Blood, 0.5f));
    return drawing;
}

void AddFaces(Wad& wad) {
    // The colour of the eyes by number of wounds. With five entries the wounds stop at 4, which
    // matches CRACKS, so the two must grow together.
    constexpr Ramp EYES[] = {Ramp::Glyph, Ramp::Glyph, Ramp::Brass, Ramp::Amber, Ramp::Blood};
    for (int wounds = 0; wounds < std::ssize(EYES); wounds++) {
        const std::string number = std::to_string(wounds + 1);
        // FacePicture does not read the name, so it stays empty here. The files count from 1:
        // "face1" has no wounds.
        wad.Add("face" + number, FacePicture({"", Ramp::Brass, EYES[wounds], wounds}));
        wad.Add("face_p" + number, FacePicture({"", Ramp::Brass, EYES[wounds], wounds, true}));
    }
    for (const Face& face : POWERED_FACES)
        wad.Add(face.name, FacePicture(face));
}

// Opaque, so that "sbar_alpha" can fade it.
Drawing Bar(Ramp trim) {
    Drawing drawing(BAR_WIDTH, CELL);
    // Replaces the whole canvas, so it has to come before the trim.
    drawing.canvas = Paint(drawing.canvas.width, drawing.canvas.height, [](float u, float v) {
        // v is scaled by 24 / 320, so that a pixel down moves as far through the noise as a pixel
        // across and the grain is not stretched. The last term darkens the bar towards its foot.
        return Shade(Ramp::Slate, 0.1f + 0.16f * Fractal(u, v * CELL / BAR_WIDTH, 40, 3, 4) - 0.08f * v);
    });
    // The box is one pixel taller than the bar, which puts its lower line just out of sight: the
    // trim runs along the top and the sides.
    return drawing.Fill(Outline(Box(0, 0, BAR_WIDTH, CELL + 1), 1), Shade(trim, 0.5f));
}

Drawing InventoryBar(Ramp trim) {
    constexpr int COUNTER_WIDTH = 48;
    constexpr Ramp AMMUNITION[] = {Ramp::Blood, Ramp::Slate, Ramp::Brass, Ramp::Glyph};
    Drawing drawing = Bar(trim);
    for (int kind = 0; kind < std::ssize(AMMUNITION); kind++) {
        // The four counters start at 6, 54, 102 and 150, with a star in the colour of its
        // ammunition at the right end of each.
        drawing.Fill(Box(COUNTER_WIDTH * kind + 6, 0, 38, 8), INK);
        drawing.Emboss(Starburst(COUNTER_WIDTH * kind + 39, 4, 2.6f, 1.8f, 4), AMMUNITION[kind]);
    }
    return drawing;
}

void AddBars(Wad& wad) {
    Drawing main_bar = Bar(Ramp::Brass);
    // Both stand 56 pixels from the middle of the bar, at 160.
    for (float x : {104.0f, 216.0f})
        main_bar.Emboss(Starburst(x, 12.5f, 8, 2.5f, 2), Ramp::Brass, 0.6f);
    wad.Add("sbar", main_bar);
    wad.Add("scorebar", Bar(Ramp::Brass));
    wad.Add("ibar", InventoryBar(Ramp::Brass));
    wad.Add("r_invbar1", InventoryBar(Ramp::Copper));
    wad.Add("r_invbar2", InventoryBar(Ramp::Brass));
}

// A lattice of dark diamonds, around a view that does not fill the screen.
Texel BackTile(float u, float v) {
    // The joint is the diamond through the middles of the tile's sides. The value is 0 there and
    // 0.5 at both the centre and the corners, so neighbouring tiles continue each other's lines.
    const float to_joint = std::abs(std::abs(u - 0.5f) + std::abs(v - 0.5f) - 0.5f);
    return Shade(Ramp::Slate, (0.08f + 0.2f * Fractal(u, v, 8, 3, 9)) * SmoothStep(-0.02f, 0.04f, to_joint));
}

} // namespace

void AddGraphicsWad(Game& game) {
    Wad wad{game};
    AddFont(wad);
    AddNumerals(wad);
    AddIcons(wad);
    AddWeapons(wad);
    AddFaces(wad);
    AddBars(wad);
    // A lump alone, with no true-colour copy.
    wad.AddLump("backtile", Paint(TILE_SIZE, TILE_SIZE, BackTile));
    game.packed["gfx.wad"] = formats::WriteWad2(wad.lumps);
}

} // namespace sample

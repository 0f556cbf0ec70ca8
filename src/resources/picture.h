// 2D pictures, loaded once and kept at one address for the whole run.
#pragma once

#include "core/bytes.h"

constexpr int MAX_CACHED_PICS = 128;

// A picture is always drawn whole: its texture coordinates run from 0 to 1.
struct Picture {
    int width = 0, height = 0; // in 2D pixels
    int texture_number = 0;
    int script = 0; // into rscript_table, for RScript_DrawPic
};

// The palette indices of "gfx/menuplyr.lmp", once that is in the cache.
inline Bytes menuplyr_pixels;

// Each has MAX_CACHED_PICS places, so that what a server asks for never crowds out the menus' pictures.
enum class PictureOwner { Engine, Game };

// The ".lmp" file of exactly that path; an image of the same name replaces its pixels. A missing file or a full cache
// is fatal.
const Picture& Draw_CachePic(std::string_view path, PictureOwner owner = PictureOwner::Engine);

// The same for a path that a server names: what cannot be had gives null and, the first time, a console line.
const Picture* Draw_TryCachePic(std::string_view path);

// A picture of the WAD2, or its replacement in "gfx/wad". A missing lump is fatal.
const Picture& Draw_LoadWadPic(std::string_view name);

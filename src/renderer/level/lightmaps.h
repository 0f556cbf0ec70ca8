// Lightmaps: every lit surface has a place in one of a few large textures, and is built again when its light changes.
#pragma once

#include "resources/brush.h"
#include "resources/pixels.h"

#include <optional>

constexpr int LIGHTMAP_BLOCK_SIZE = 128; // texels on each side
constexpr int MAX_LIGHTMAP_BLOCKS = 512;

// Hands out the rectangles of one block, each as far up as it goes.
class BlockPacker {
public:
    struct Place {
        int s = 0, t = 0;
    };

    // The last column is never used.
    std::optional<Place> Take(int width, int height);

private:
    std::array<int, LIGHTMAP_BLOCK_SIZE> column_heights{};
    std::array<int, LIGHTMAP_BLOCK_SIZE> lowest_row_for_width{}; // as last found, so a full block refuses at once
};

// Gives the surfaces of the precached brush models their lightmaps and polygons. Without room it is a Host_Error.
void R_PrepareMapLightmaps();

// Builds the surface's lightmap again if its styles or its dynamic lights have changed.
void R_RefreshSurfaceLightmap(Surface& surface);

// Sends the changed rows to GL: once after the refreshes, before the surfaces are drawn.
void R_UploadLightmaps();

int R_LightmapTexture(const Surface& surface);

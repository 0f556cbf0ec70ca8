// Lightmaps: their places in the blocks, their building, and the polygons that show them.
#include "renderer/level/lightmaps.h"

#include "core/error.h"
#include "core/memory/hunk.h"
#include "core/numbers.h"
#include "platform/batch.h"
#include "renderer/cvars.h"
#include "renderer/lights.h"
#include "resources/model.h"
#include "resources/texture.h"
#include "world/scene.h"
#include "world/view.h"

#include <GL/gl.h>

namespace {

// A sample at the normal scale is shown doubled, so that a map can be brighter than its textures' average.
constexpr uint32_t LIGHT_PER_TEXEL_STEP = NORMAL_LIGHT_SCALE / 2;
constexpr uint32_t BRIGHTEST_TEXEL = 255;
constexpr float COLLINEAR_TOLERANCE = 0.001f;

// The blocks lie side by side in square pages, so that most maps need only one texture for all their light.
constexpr int BLOCKS_ACROSS_PAGE = 8, BLOCKS_PER_PAGE = BLOCKS_ACROSS_PAGE * BLOCKS_ACROSS_PAGE;
// 8 blocks of 128 texels make 1024 on a side. With 64 blocks to a page, the 512 permitted blocks
// fill 8 pages.
constexpr int PAGE_SIDE = BLOCKS_ACROSS_PAGE * LIGHTMAP_BLOCK_SIZE;

// The packer knows which texels are taken, and the image keeps a copy of them in memory. Rebuilt
// maps are written to the image first and reach GL when R_UploadLightmaps sends the dirty rows.
struct LightmapBlock {
    BlockPacker packer;
    TexelImage image{LIGHTMAP_BLOCK_SIZE, LIGHTMAP_BLOCK_SIZE};
    // A new block starts wholly dirty, so its first upload sends all of it. The range is empty
    // when top is not less than bottom.
    int dirty_top = 0, dirty_bottom = LIGHTMAP_BLOCK_SIZE; // the rows that GL does not have yet
};

// Indexed by a surface's lightmap_block. AllocBlock adds blocks as they are needed, which can move
// the others, so a reference to a block must not be held across it.
std::vector<LightmapBlock> lightmap_atlas;
// 0 until the first map is prepared; later maps use the same texture names again.
int lightmap_texture_base = 0;

// The light of the surface being built: red, green and blue of one sample after another.
std::array<uint32_t, LIGHTMAP_BLOCK_SIZE * LIGHTMAP_BLOCK_SIZE * 3> block_lights;

// Surfaces that fail this get neither a place in a block nor a polygon here, so their
// lightmap_block must not be used.
bool HasLightmap(const Surface& surface) {
    return !(surface.flags & (SURFACE_SKY | SURFACE_TURBULENT));
}

int PageTextureOf(int block) {
    return lightmap_texture_base + block / BLOCKS_PER_PAGE;
}

// The block's corner within its page, in texels. Block 75 lies on page 1 as the 11th after that
// page's first: column 3 and row 1, so its corner is (384, 128).
BlockPacker::Place CornerOf(int block) {
    return {block % BLOCKS_ACROSS_PAGE * LIGHTMAP_BLOCK_SIZE,
            block % BLOCKS_PER_PAGE / BLOCKS_ACROSS_PAGE * LIGHTMAP_BLOCK_SIZE};
}

LightmapBlock& BlockOf(const Surface& surface) {
    return lightmap_atlas[static_cast<size_t>(surface.lightmap_block)];
}

// The first NO_LIGHT_STYLE ends the list. Scales after it stay 0, so two results can be compared
// as whole arrays to see whether the light has changed.
std::array<int, MAX_SURFACE_STYLES> StyleScales(const Surface& surface) {
    std::array<int, MAX_SURFACE_STYLES> scales{};
    for (size_t map = 0; map < scales.size() && surface.styles[map] != NO_LIGHT_STYLE; map++)
        scales[map] = lightstyle_values[surface.styles[map]];
    return scales;
}

// Samples lie one whole map after another, three bytes to a sample, so sums.size() is also the
// length of a map. The scales come from cached_light, which must be set before this call.
void AddBakedLight(const Surface& surface, std::span<uint32_t> sums) {
    for (size_t map = 0; map < surface.styles.size() && surface.styles[map] != NO_LIGHT_STYLE; map++) {
        const uint8_t* samples = surface.samples + map * sums.size();
        const auto scale = static_cast<uint32_t>(surface.cached_light[map]);
        for (size_t i = 0; i < sums.size(); i++)
            sums[i] += samples[i] * scale;
    }
}

// Close to the length of (s, t), without a square root.
float RoughDistance(float s, float t) {
    // For gaps of 10 and 7 it gives 10 + 3 = 13, where the true length is about 12.2.
    return std::max(s, t) + std::trunc(std::min(s, t) / 2);
}

// The light weakens by one for each unit of distance, first from the light to the plane and then
// along it. With radius 200, height 60 and minimum_light 32, strength is 140 and reach 108: a
// sample 50 away adds 90 times the color, and one 108 away adds nothing. The height counts without
// its sign, so a light behind the plane works the same way.
void AddDynamicLight(const Surface& surface, const DynamicLight& light, std::span<uint32_t> sums) {
    const float height = surface.plane->DistanceTo(light.origin);
    const float strength = light.radius - std::abs(height);
    const float reach = strength - light.minimum_light;
    if (reach <= 0)
        return;

    // The point of the plane nearest to the light; the gaps are measured from here along the
    // texture's axes.
    const Vec3 impact = light.origin - surface.plane->normal * height;
    const auto gap = [&](size_t axis, int sample) {
        const int texel = surface.texture_mins[axis] + sample * LIGHT_SAMPLE_SPACING;
        return std::abs(std::trunc(surface.texinfo->axes[axis].At(impact) - static_cast<float>(texel)));
    };
    // A column's gap is the same in every row, so it is worked out once. The array is long enough
    // because BlockPacker::Take refuses maps as wide as a block.
    std::array<float, LIGHTMAP_BLOCK_SIZE> column_gaps;
    const auto width = static_cast<size_t>(surface.LightmapWidth());
    for (size_t column = 0; column < width; column++)
        column_gaps[column] = gap(0, static_cast<int>(column));
    std::array<uint32_t, 3> color;
    for (size_t channel = 0; channel < color.size(); channel++) {
        // Brings the color to the scale of the baked sums: with a color of 1, one unit of strength
        // counts as much as one step of a baked sample at the normal scale.
        const float scaled = light.color[static_cast<int>(channel)] * NORMAL_LIGHT_SCALE;
        color[channel] = static_cast<uint32_t>(Com_TruncateToInt(scaled));
    }

    uint32_t* sum = sums.data();
    for (int row = 0; row < surface.LightmapHeight(); row++) {
        const float row_gap = gap(1, row);
        // The sum pointer moves on in the loop header, so that a sample skipped by the continue
        // still steps over its three channels.
        for (size_t column = 0; column < width; column++, sum += color.size()) {
            const float distance = RoughDistance(column_gaps[column], row_gap);
            if (distance >= reach)
                continue;
            const auto amount = static_cast<uint32_t>(Com_TruncateToInt(strength - distance));
            for (size_t channel = 0; channel < color.size(); channel++)
                sum[channel] += amount * color[channel];
        }
    }
}

void R_AddColoredDynamicLights(const Surface& surface, std::span<uint32_t> sums) {
    for (size_t index = 0; index < dynamic_lights.size(); index++) {
        // The bit only says that the light was marked for this surface; one that is no longer
        // alive adds nothing.
        if (surface.dynamic_bits & R_DynamicLightBit(index) && dynamic_lights[index].IsAlive())
            AddDynamicLight(surface, dynamic_lights[index], sums);
    }
}

// Turns sums into texels. At the normal scale a baked sample of 100 becomes 200, and one of 200
// would become 400 and is held at 255. The sums are packed to the surface's own width, while the
// image's rows are as wide as the block, hence the separate pointers.
void StoreLight(const Surface& surface, std::span<const uint32_t> sums) {
    const auto level = [](uint32_t sum) {
        return static_cast<uint8_t>(std::min(sum / LIGHT_PER_TEXEL_STEP, BRIGHTEST_TEXEL));
    };
    const uint32_t* sum = sums.data();
    for (int row = 0; row < surface.LightmapHeight(); row++) {
        Texel* texel = BlockOf(surface).image.Row(surface.light_t + row).data() + surface.light_s;
        for (int column = 0; column < surface.LightmapWidth(); column++, sum += 3)
            texel[column] = {level(sum[0]), level(sum[1]), level(sum[2]), OPAQUE_ALPHA};
    }
}

void R_BuildColoredLightmap(Surface& surface) {
    // These two record what the map is built from. R_RefreshSurfaceLightmap compares against them,
    // and AddBakedLight reads the scales, so they come first.
    surface.cached_light = StyleScales(surface);
    surface.cached_dynamic = surface.dynamic_frame == render_frame_number;

    const std::span sums(block_lights.data(),
                         static_cast<size_t>(surface.LightmapWidth() * surface.LightmapHeight() * 3));
    const bool map_is_lit = !cl.world_model->brush.light_data.empty();
    // A map without light data shows its surfaces fully bright: each sum is chosen to come out as
    // 255. In a lit map, a surface without samples starts black and can take only dynamic light.
    std::fill(sums.begin(), sums.end(), map_is_lit ? 0 : BRIGHTEST_TEXEL * LIGHT_PER_TEXEL_STEP);
    if (map_is_lit && surface.samples)
        AddBakedLight(surface, sums);
    if (map_is_lit && surface.cached_dynamic)
        R_AddColoredDynamicLights(surface, sums);
    StoreLight(surface, sums);
}

// Tries the existing blocks in order and adds a new one only when all of them refuse, so small
// maps still fill gaps left in early blocks.
void AllocBlock(Surface& surface) {
    const int width = surface.LightmapWidth(), height = surface.LightmapHeight();
    for (size_t block = 0; block < MAX_LIGHTMAP_BLOCKS; block++) {
        const bool is_new = block == lightmap_atlas.size();
        if (is_new)
            lightmap_atlas.emplace_back();
        if (const auto place = lightmap_atlas[block].packer.Take(width, height)) {
            surface.lightmap_block = static_cast<int>(block);
            surface.light_s = place->s;
            surface.light_t = place->t;
            return;
        }
        // If even an empty block refuses, the map is too large for any, and more blocks would not
        // help. A width of 128 ends here.
        if (is_new)
            break;
    }
    Host_Error("AllocBlock: full, %i unable to find room for %i by %i lightmap", MAX_LIGHTMAP_BLOCKS, width, height);
}

// The place must come first, because StoreLight writes the texels to it.
void R_PlaceSurfaceLightmap(Surface& surface) {
    AllocBlock(surface);
    R_BuildColoredLightmap(surface);
}

// Works out two sets of coordinates: one in repeats of the surface's texture, the other as a
// fraction of the lightmap page. A corner exactly at texture_mins, with light_s 10 in block 0,
// gets 10.5 / 1024 as its light_s.
PolyVertex VertexOf(const Surface& surface, Vec3 corner) {
    const TexInfo& texinfo = *surface.texinfo;
    const float s = texinfo.axes[0].At(corner), t = texinfo.axes[1].At(corner);

    // A sample belongs to the middle of its texel.
    const auto in_page = [](float along, int first_texel, int first_sample) {
        const float sample = (along - static_cast<float>(first_texel)) / LIGHT_SAMPLE_SPACING;
        return (sample + static_cast<float>(first_sample) + 0.5f) / PAGE_SIDE;
    };
    const BlockPacker::Place block = CornerOf(surface.lightmap_block);
    return {corner, s / static_cast<float>(texinfo.texture->width), t / static_cast<float>(texinfo.texture->height),
            in_page(s, surface.texture_mins[0], block.s + surface.light_s),
            in_page(t, surface.texture_mins[1], block.t + surface.light_t)};
}

// Compares the directions from `from` to the two other points. They agree when the point lies on
// the straight line, and each component may differ by the tolerance.
bool IsOnTheWay(Vec3 from, Vec3 point, Vec3 to) {
    const Vec3 bend = Normalized(point - from) - Normalized(to - from);
    return std::max({std::abs(bend.x), std::abs(bend.y), std::abs(bend.z)}) <= COLLINEAR_TOLERANCE;
}

// Shrinks the caller's span in place. The neighbors wrap around the ends, so the first and last
// points are tested as well. After a removal i stays put, since the next point has moved into its
// slot and has a new neighbor before it.
void RemoveCollinearPoints(std::span<PolyVertex>& vertices) {
    for (size_t i = 0; i < vertices.size();) {
        const size_t count = vertices.size();
        if (IsOnTheWay(vertices[(i + count - 1) % count].position, vertices[i].position,
                       vertices[(i + 1) % count].position)) {
            const std::span<PolyVertex> rest = vertices.subspan(i);
            std::shift_left(rest.begin(), rest.end(), 1);
            vertices = vertices.first(count - 1);
        } else {
            i++;
        }
    }
}

// Needs the surface's place in its block, which VertexOf reads.
void R_BuildSurfacePolygon(Surface& surface, SurfacePoly& poly, std::span<PolyVertex> vertices) {
    for (size_t i = 0; i < vertices.size(); i++)
        vertices[i] = VertexOf(surface, surface.corners[i]);
    // A point on a straight edge may meet a corner of a neighboring polygon; without it, fine gaps
    // can show there. Underwater surfaces keep such points whatever the cvar says.
    if (!gl_keeptjunctions.IsOn() && !(surface.flags & SURFACE_UNDERWATER))
        RemoveCollinearPoints(vertices);
    poly.vertices = vertices;
    surface.polys = &poly;
}

// Counts the corners first, so that one allocation serves all vertices. Each lit surface takes a
// slice for its full number of corners, even if some are then removed. The polygons are indexed
// like the surfaces, so those without a lightmap leave their entry unused.
void PrepareSurfaces(std::span<Surface> surfaces) {
    size_t corner_count = 0;
    for (const Surface& surface : surfaces)
        corner_count += HasLightmap(surface) ? surface.corners.size() : 0;
    const std::span<SurfacePoly> polys = Hunk_AllocArray<SurfacePoly>(surfaces.size(), "polygons");
    std::span<PolyVertex> spare_vertices = Hunk_AllocArray<PolyVertex>(corner_count, "polygons");

    for (size_t i = 0; i < surfaces.size(); i++) {
        Surface& surface = surfaces[i];
        if (!HasLightmap(surface))
            continue;
        R_PlaceSurfaceLightmap(surface);
        R_BuildSurfacePolygon(surface, polys[i], spare_vertices.first(surface.corners.size()));
        spare_vertices = spare_vertices.subspan(surface.corners.size());
    }
}

} // namespace

// Slides a window of the given width over the columns and rests the map on the tallest column
// beneath it, taking the lowest such place and the leftmost among equals. If columns 0 to 9 are
// filled up to row 20 and the rest are empty, a 5 by 5 map goes to (10, 0).
std::optional<BlockPacker::Place> BlockPacker::Take(int width, int height) {
    if (width >= LIGHTMAP_BLOCK_SIZE)
        return std::nullopt;
    // Columns only grow, so a width can never again find a lower place than it last did. That
    // makes the early refusal correct without a search.
    int& lowest_row = lowest_row_for_width[static_cast<size_t>(width)];
    if (lowest_row + height > LIGHTMAP_BLOCK_SIZE)
        return std::nullopt;

    Place best{0, LIGHTMAP_BLOCK_SIZE};
    for (int s = 0; s < LIGHTMAP_BLOCK_SIZE - width; s++) {
        const int top = *std::max_element(column_heights.begin() + s, column_heights.begin() + s + width);
        if (top < best.t)
            best = {s, top};
    }
    // Stored even if the height then does not fit, so that the next request of this width can be
    // refused without the scan.
    lowest_row = best.t;
    if (best.t + height > LIGHTMAP_BLOCK_SIZE)
        return std::nullopt;
    // Levels the columns under the map to its far edge; gaps below it, over shorter columns, are
    // not used again.
    std::fill_n(column_heights.begin() + best.s, width, best.t + height);
    return best;
}

void R_PrepareMapLightmaps() {
    if (lightmap_texture_base == 0)
        lightmap_texture_base = GL_ReserveTextures(MAX_LIGHTMAP_BLOCKS / BLOCKS_PER_PAGE);
    lightmap_atlas.clear();
    render_frame_number++; // no surface counts as lit in this frame

    // Starts at the second entry and ends at the first null one.
    for (const Model* model : std::span(cl.precached_models).subspan(1)) {
        if (!model)
            break;
        if (model->type == ModelType::Brush && !model->name.view().starts_with('*'))
            PrepareSurfaces(model->brush.surfaces);
    }

    // Gives each page in use its storage, which glTexSubImage2D needs before it can replace parts
    // of it. The new blocks are still wholly dirty, so the upload below fills them.
    const TexelImage blank_page(PAGE_SIDE, PAGE_SIDE);
    for (int block = 0; block < std::ssize(lightmap_atlas); block += BLOCKS_PER_PAGE)
        GL_SendLinearRGBA(PageTextureOf(block), blank_page, true);
    R_UploadLightmaps();
}

void R_RefreshSurfaceLightmap(Surface& surface) {
    if (!HasLightmap(surface) || !r_dynamic.IsOn())
        return;
    // Builds again if the surface is lit in this frame, if its last build held dynamic light that
    // must now be removed, or if a style has changed.
    if (surface.dynamic_frame != render_frame_number && !surface.cached_dynamic &&
        surface.cached_light == StyleScales(surface))
        return;

    R_BuildColoredLightmap(surface);
    LightmapBlock& block = BlockOf(surface);
    // Only widens the range, so several surfaces rebuilt in one block share a single upload.
    block.dirty_top = std::min(block.dirty_top, surface.light_t);
    block.dirty_bottom = std::max(block.dirty_bottom, surface.light_t + surface.LightmapHeight());
}

void R_UploadLightmaps() {
    for (int number = 0; number < std::ssize(lightmap_atlas); number++) {
        LightmapBlock& block = lightmap_atlas[static_cast<size_t>(number)];
        if (block.dirty_top >= block.dirty_bottom)
            continue;
        const BlockPacker::Place corner = CornerOf(number);
        Batch_BindForUpload(PageTextureOf(number));
        // Sends whole rows of the block, because GL expects the rows in memory to follow each
        // other without gaps, as they do in the image at its full width.
        glTexSubImage2D(GL_TEXTURE_2D, 0, corner.s, corner.t + block.dirty_top, LIGHTMAP_BLOCK_SIZE,
                        block.dirty_bottom - block.dirty_top, GL_RGBA, GL_UNSIGNED_BYTE,
                        block.image.Row(block.dirty_top).data());
        // An empty range turned inside out, so that the next min and max simply take on the first
        // changed surface's rows.
        block.dirty_top = LIGHTMAP_BLOCK_SIZE;
        block.dirty_bottom = 0;
    }
}

// Surfaces in different blocks of one page get the same texture, so they can be drawn without a
// change of lightmap.
int R_LightmapTexture(const Surface& surface) {
    return PageTextureOf(surface.lightmap_block);
}

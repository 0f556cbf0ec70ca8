// Which leaf of a map holds a point, and which leaves it can see.
#include "resources/loaders/bsp.h"

namespace {

constexpr uint8_t ALL_VISIBLE = 0xFF;

std::array<uint8_t, Mod_VisRowLength(MAX_MAP_LEAVES)> mod_vis_row;

} // namespace

bool Mod_ExpandVisRow(ByteSpan compressed, std::span<uint8_t> row) {
    std::fill(row.begin(), row.end(), 0);
    size_t read = 0;
    for (size_t written = 0; written < row.size();) {
        if (read == compressed.size())
            return false;
        if (const uint8_t bits = compressed[read++])
            row[written++] = bits;
        else if (read < compressed.size())
            written += compressed[read++]; // a zero is followed by the length of its run
    }
    return true;
}

BspLeaf& Mod_PointInLeaf(Vec3 point, const Model& model) {
    BspCell* cell = model.brush.root;
    if (!cell)
        Sys_Fatal("Mod_PointInLeaf: bad model");
    while (!cell->IsLeaf()) {
        const BspNode& node = cell->AsNode();
        cell = node.children[node.plane->DistanceTo(point) >= 0 ? 0 : 1];
    }
    return cell->AsLeaf();
}

ByteSpan Mod_LeafVisibility(const BspLeaf& leaf, const Model& model) {
    const BrushData& brush = model.brush;

    // Long enough for any leaf of the file, whatever count its model declares.
    const std::span row = std::span(mod_vis_row).first(Mod_VisRowLength(std::ssize(brush.leaves) - 1));
    const bool sees_all = !leaf.compressed_vis || &leaf == brush.leaves.data();
    std::fill(row.begin(), row.end(), sees_all ? ALL_VISIBLE : 0);
    if (!sees_all) {
        const ByteSpan compressed(leaf.compressed_vis, brush.visibility.data() + brush.visibility.size());
        Mod_ExpandVisRow(compressed, row.first(Mod_VisRowLength(brush.visible_leaf_count)));
    }
    return row;
}

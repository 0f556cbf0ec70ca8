// Collects an alias model's poses, and lays the model out as one block.
#include "resources/loaders/alias_mesh.h"

#include "core/memory/hunk.h"
#include "core/vertex_normals.h"

namespace {

// Calls visit(array of the header, its items) in the order of the block.
template <class Visitor>
void ForEachArray(const AliasMesh& mesh, AliasHeader& header, Visitor visit) {
    visit(header.frames, mesh.frames);
    visit(header.poses, mesh.poses);
    visit(header.skins, mesh.skins);
    visit(header.commands, mesh.list.commands);
    visit(header.corners, mesh.list.corners);
    visit(header.vertices, mesh.vertices);
    visit(header.skin_texels, mesh.skin_texels);
}

// Rounds up to a whole number of units: were HUNK_ALIGNMENT 16, 17 would become 32, while 0 and 16
// would stay.
size_t Aligned(size_t size) {
    return (size + HUNK_ALIGNMENT - 1) / HUNK_ALIGNMENT * HUNK_ALIGNMENT;
}

} // namespace

void AliasMesh::AddPose(ByteReader& reader, AliasPose pose) {
    poses.push_back(pose);
    for (int i = 0; i < vertex_count; i++) {
        const ByteSpan packed = reader.Take(sizeof(PackedVertex));
        vertices.push_back({packed[0], packed[1], packed[2], packed[3] < NUM_VERTEX_NORMALS ? packed[3] : uint8_t{0}});
    }
}

Bytes AliasMesh::ToBlock() const {
    AliasHeader unplaced;
    size_t size = Aligned(sizeof(AliasHeader));
    // This pass only adds up sizes; the unplaced header just supplies the array types. The padding
    // must match the second pass, or the arrays would overrun the block.
    ForEachArray(*this, unplaced, [&](auto&, const auto& items) { size += Aligned(std::span(items).size_bytes()); });

    Bytes block(size);
    // The header is built in place because its arrays measure distances from their own addresses.
    AliasHeader& header = *std::construct_at(reinterpret_cast<AliasHeader*>(block.data()));
    header.vertex_count = vertex_count;
    header.triangle_count = triangle_count;
    header.skin_width = skin_width;
    header.skin_height = skin_height;

    uint8_t* next = block.data() + Aligned(sizeof(AliasHeader));
    ForEachArray(*this, header, [&]<class T>(BlockArray<T>& array, const std::vector<T>& items) {
        T* first = reinterpret_cast<T*>(next);
        // The bytes hold no objects yet, so the items are constructed there, not assigned.
        std::uninitialized_copy(items.begin(), items.end(), first);
        // Both ends of the distance lie in the block, so it still holds when the whole block
        // moves.
        array.PointAt({first, items.size()});
        next += Aligned(items.size() * sizeof(T));
    });
    return block;
}

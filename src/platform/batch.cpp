// Collects primitives as indexed triangles or lines, and draws them when the state changes.
#include "platform/batch.h"

#include <optional>
#include <vector>

#include <GL/gl.h>

namespace {

// A longer run of one state is drawn in pieces, so that the arrays stop growing.
constexpr size_t FLUSH_VERTICES = 16384;

// Indexed by BlendFactor, so the order must stay that of the enum.
constexpr GLenum GL_BLEND_FACTORS[] = {
    GL_ZERO, GL_ONE, GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_COLOR};

// Indexed by TexEnv, in the order of that enum.
constexpr GLint GL_TEXTURE_ENVS[] = {GL_REPLACE, GL_MODULATE, GL_DECAL};

constexpr GLenum LIGHTMAP_UNIT = GL_TEXTURE1, PATTERN_UNIT = GL_TEXTURE2;

// The vertices are interleaved: Draw hands GL the address of a field in the first vertex and
// sizeof(Vertex) as the stride. Color must remain four floats in a row, because glColorPointer
// reads it as such.
struct Vertex {
    float x, y, z;
    float s, t;
    float light_s, light_t;
    float pattern_s, pattern_t;
    Color color;
};

struct Batch {
    DrawState state;
    GLenum mode = GL_TRIANGLES;
    std::vector<Vertex> vertices;
    std::vector<GLuint> indices;

    // The primitive being built.
    Primitive primitive = Primitive::Triangles;
    // Where the primitive starts in the shared vertex array; Batch_End counts its indices from
    // here.
    GLuint first = 0;
    float pattern_s = 0, pattern_t = 0;
    Color color;
};

Batch batch;
std::optional<DrawState> applied; // what GL was last told; nothing when that is not known
bool fog_enabled = false, culling_enabled = false;
int64_t draw_calls = 0;

void Enable(GLenum capability, bool on) {
    on ? glEnable(capability) : glDisable(capability);
}

// A new unit modulates; that of the pattern is made to double as well.
void BindToUnit(GLenum unit, int texture) {
    glActiveTexture(unit);
    Enable(GL_TEXTURE_2D, texture != 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (unit == PATTERN_UNIT) {
        // The default combine function multiplies the texture with the result of the unit before,
        // and the scale then doubles it, so a pattern value of 0.5 leaves the colour as it was.
        // Both settings belong to the active unit.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvi(GL_TEXTURE_ENV, GL_RGB_SCALE, 2);
    }
    // Apply and Batch_BindForUpload bind without choosing a unit, so unit 0 has to be active
    // again.
    glActiveTexture(GL_TEXTURE0);
}

void Apply(const DrawState& state) {
    // While nothing is known of GL's state each member counts as changed, so the first call sends
    // all the settings tested this way.
    const auto changed = [&](auto member) { return !applied || (*applied).*member != state.*member; };
    if (changed(&DrawState::texture)) {
        Enable(GL_TEXTURE_2D, state.texture != 0);
        glBindTexture(GL_TEXTURE_2D, state.texture);
    }
    if (changed(&DrawState::env))
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_TEXTURE_ENVS[static_cast<int>(state.env)]);
    // The further units are left alone until they are asked for: they may not exist.
    if (state.lightmap != (applied ? applied->lightmap : 0))
        BindToUnit(LIGHTMAP_UNIT, state.lightmap);
    if (state.pattern != (applied ? applied->pattern : 0))
        BindToUnit(PATTERN_UNIT, state.pattern);
    if (changed(&DrawState::blend)) {
        // BLEND_OFF is source times one plus destination times zero, which equals not blending, so
        // blending can be disabled for it.
        Enable(GL_BLEND, state.blend != BLEND_OFF);
        glBlendFunc(GL_BLEND_FACTORS[static_cast<int>(state.blend.source)],
                    GL_BLEND_FACTORS[static_cast<int>(state.blend.destination)]);
    }
    if (changed(&DrawState::alpha_test))
        Enable(GL_ALPHA_TEST, state.alpha_test);
    if (changed(&DrawState::depth_test))
        Enable(GL_DEPTH_TEST, state.depth_test);
    if (changed(&DrawState::sphere_map)) {
        Enable(GL_TEXTURE_GEN_S, state.sphere_map);
        Enable(GL_TEXTURE_GEN_T, state.sphere_map);
    }
    if (changed(&DrawState::fog))
        Enable(GL_FOG, state.fog);
    if (changed(&DrawState::cull))
        Enable(GL_CULL_FACE, state.cull);
    // This must mirror what GL was told, or later calls would skip a change that is needed. Depth
    // writing is in the record too, but Draw sets it and puts it back itself.
    applied = state;
}

// Null coordinates switch the unit's array off. Unit 0 is selected again at the end because Draw
// sets its coordinate pointer without choosing a unit.
void PointAtCoordinates(GLenum unit, const float* coordinates) {
    glClientActiveTexture(unit);
    if (coordinates) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), coordinates);
    } else {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glClientActiveTexture(GL_TEXTURE0);
}

void Draw() {
    Apply(batch.state);
    // The vertex array must not be empty here. Batch_Flush sees to that by drawing only when there
    // are indices, which need vertices to refer to.
    const Vertex& first = batch.vertices.front();
    for (GLenum array : {GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_COLOR_ARRAY})
        glEnableClientState(array);
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &first.x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &first.s);
    glColorPointer(4, GL_FLOAT, sizeof(Vertex), &first.color);

    // Depth writes stay on between draws, or glClear would leave the depth buffer as it is.
    if (!batch.state.depth_write)
        glDepthMask(GL_FALSE);
    // The arrays of the further units are on for this one draw only, so a later batch without a
    // lightmap or pattern finds them off.
    if (batch.state.lightmap)
        PointAtCoordinates(LIGHTMAP_UNIT, &first.light_s);
    if (batch.state.pattern)
        PointAtCoordinates(PATTERN_UNIT, &first.pattern_s);
    glDrawElements(batch.mode, static_cast<GLsizei>(batch.indices.size()), GL_UNSIGNED_INT, batch.indices.data());
    if (batch.state.pattern)
        PointAtCoordinates(PATTERN_UNIT, nullptr);
    if (batch.state.lightmap)
        PointAtCoordinates(LIGHTMAP_UNIT, nullptr);
    if (!batch.state.depth_write)
        glDepthMask(GL_TRUE);
    draw_calls++;
}

void AddLine(GLuint a, GLuint b) {
    batch.indices.push_back(a);
    batch.indices.push_back(b);
}

void AddTriangle(GLuint a, GLuint b, GLuint c) {
    AddLine(a, b);
    batch.indices.push_back(c);
}

} // namespace

void Batch_Begin(Primitive primitive, const DrawState& state) {
    // The switches are folded in before the comparison. Turning fog off thus starts a new batch
    // for a primitive that asks for fog, but not for one that never did.
    DrawState wanted = state;
    wanted.fog = state.fog && fog_enabled;
    wanted.cull = state.cull && culling_enabled;
    // The three kinds of line come last in Primitive, and this comparison relies on that order.
    const GLenum mode = primitive >= Primitive::Lines ? GL_LINES : GL_TRIANGLES;
    // The size is tested only between primitives, so none is split. With 16383 vertices collected,
    // a primitive of 300 still joins the batch, and the next Batch_Begin draws it.
    if (wanted != batch.state || mode != batch.mode || batch.vertices.size() >= FLUSH_VERTICES) {
        Batch_Flush();
        batch.state = wanted;
        batch.mode = mode;
    }
    batch.primitive = primitive;
    batch.first = static_cast<GLuint>(batch.vertices.size());
    batch.color = {};
}

void Batch_Color(Color color) {
    batch.color = color;
}

// Unlike the colour, these are not reset by Batch_Begin; they hold for all later vertices until
// set again.
void Batch_PatternCoordinates(float s, float t) {
    batch.pattern_s = s;
    batch.pattern_t = t;
}

void Batch_Vertex(float x, float y, float z, float s, float t, float light_s, float light_t) {
    // The current colour and pattern coordinates are copied into the vertex, so changing them
    // affects only the vertices that follow.
    batch.vertices.push_back({x, y, z, s, t, light_s, light_t, batch.pattern_s, batch.pattern_t, batch.color});
}

void Batch_End() {
    // Each kind is rewritten as separate triangles or lines, so that different primitives can
    // share one draw call. Vertices left over are not indexed: five vertices given as Triangles
    // make one triangle.
    const GLuint first = batch.first, end = static_cast<GLuint>(batch.vertices.size());
    switch (batch.primitive) {
    case Primitive::Triangles:
        for (GLuint i = first; i + 2 < end; i += 3)
            AddTriangle(i, i + 1, i + 2);
        break;
    case Primitive::TriangleStrip:
        // Every second triangle of a strip runs the other way round, so its first two corners are
        // swapped to keep one winding for culling. Vertices 0 to 3 give (0, 1, 2) and (2, 1, 3).
        for (GLuint i = first; i + 2 < end; i++)
            (i - first) % 2 == 0 ? AddTriangle(i, i + 1, i + 2) : AddTriangle(i + 1, i, i + 2);
        break;
    case Primitive::TriangleFan:
        for (GLuint i = first; i + 2 < end; i++)
            AddTriangle(first, i + 1, i + 2);
        break;
    case Primitive::Quads:
        // A quad is cut along the diagonal from its first corner to its third: 0 to 3 become (0,
        // 1, 2) and (0, 2, 3).
        for (GLuint i = first; i + 3 < end; i += 4) {
            AddTriangle(i, i + 1, i + 2);
            AddTriangle(i, i + 2, i + 3);
        }
        break;
    case Primitive::Lines:
        for (GLuint i = first; i + 1 < end; i += 2)
            AddLine(i, i + 1);
        break;
    case Primitive::LineStrip:
    case Primitive::LineLoop:
        for (GLuint i = first; i + 1 < end; i++)
            AddLine(i, i + 1);
        // A loop of two vertices is not closed, as that would draw the same line twice.
        if (batch.primitive == Primitive::LineLoop && end > first + 2)
            AddLine(end - 1, first);
        break;
    }
}

void Batch_Flush() {
    if (!batch.indices.empty())
        Draw();
    batch.vertices.clear();
    batch.indices.clear();
}

// What was collected may use the texture's present contents, so it is drawn before the caller can
// change them. This bind bypasses Apply, and the recorded -1 makes the next Apply bind its own
// texture again.
void Batch_BindForUpload(int texture) {
    Batch_Flush();
    glBindTexture(GL_TEXTURE_2D, texture);
    if (applied)
        applied->texture = -1;
}

void Batch_EnableFog(bool on) {
    fog_enabled = on;
}

void Batch_EnableCulling(bool on) {
    culling_enabled = on;
}

bool Batch_HasPatternUnit() {
    // GL is asked once, at the first call, so a context must be current by then. The pattern is on
    // the third unit, so at least three are needed; if the query fails, units stays 0 and the
    // answer is no.
    static const bool has_unit = [] {
        GLint units = 0;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
        return units > static_cast<GLint>(PATTERN_UNIT - GL_TEXTURE0);
    }();
    return has_unit;
}

int64_t Batch_DrawCallCount() {
    return draw_calls;
}

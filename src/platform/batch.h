// All drawing goes through here: primitives collect in vertex arrays and are drawn, in order, when the state changes.
//
//     Batch_Begin(Primitive::Quads, {.texture = smoke, .env = TexEnv::Modulate, .depth_write = false});
//     Batch_Color({1, 1, 1, alpha});
//     Batch_Vertex(corner, 0, 0); ...
//     Batch_End();
//
// A primitive names its whole state, so nothing has to be set back. Whatever DrawState does not cover (matrices, the
// viewport, clearing, the depth range, fog values, reading pixels) is plain GL, after Batch_Flush.
#pragma once

#include <concepts>
#include <cstdint>

enum class Primitive : uint8_t { Triangles, TriangleStrip, TriangleFan, Quads, Lines, LineStrip, LineLoop };
enum class TexEnv : uint8_t { Replace, Modulate, Decal };
enum class BlendFactor : uint8_t { Zero, One, SrcColor, OneMinusSrcColor, SrcAlpha, OneMinusSrcAlpha, DstColor };

struct Blend {
    BlendFactor source, destination;
    bool operator==(const Blend&) const = default;
};

constexpr Blend BLEND_OFF{BlendFactor::One, BlendFactor::Zero}; // much the fastest on software GL
constexpr Blend BLEND_ALPHA{BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
constexpr Blend BLEND_ADD{BlendFactor::SrcAlpha, BlendFactor::One};
constexpr Blend BLEND_MULTIPLY{BlendFactor::Zero, BlendFactor::SrcColor};

struct DrawState {
    int texture = 0; // 0 draws the plain colour
    TexEnv env = TexEnv::Replace;
    int lightmap = 0; // modulates on the second texture unit; only with multitexture
    int pattern = 0;  // modulates and doubles on the third; only if Batch_HasPatternUnit
    Blend blend = BLEND_ALPHA;
    bool alpha_test = false; // discards alpha 0
    bool depth_test = true;
    bool depth_write = true;
    bool sphere_map = false; // texture coordinates are generated
    bool fog = true;         // obeys Batch_EnableFog
    bool cull = true;        // obeys Batch_EnableCulling

    bool operator==(const DrawState&) const = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

// Starts a primitive; the colour returns to opaque white. Triangles, Quads and Lines may hold many of their kind.
void Batch_Begin(Primitive primitive, const DrawState& state);
void Batch_Color(Color color);
void Batch_PatternCoordinates(float s, float t);
void Batch_Vertex(float x, float y, float z, float s = 0, float t = 0, float light_s = 0, float light_t = 0);
void Batch_End();

template <class Point>
requires std::same_as<decltype(Point::z), float>
void Batch_Vertex(const Point& point, float s = 0, float t = 0, float light_s = 0, float light_t = 0) {
    Batch_Vertex(point.x, point.y, point.z, s, t, light_s, light_t);
}

// Draws what has been collected.
void Batch_Flush();

// Flushes, and binds a texture so that plain GL can upload to it or set its filters.
void Batch_BindForUpload(int texture);

// Switches for a whole pass; each holds for the primitives begun after it.
void Batch_EnableFog(bool on);
void Batch_EnableCulling(bool on);

bool Batch_HasPatternUnit();

// Draw calls issued since the program started.
int64_t Batch_DrawCallCount();

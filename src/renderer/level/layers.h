// The layers that go over an ordinary surface. One whose texture is missing is left out.
#pragma once

struct DrawState;
struct Surface;

// Loads "textures/detail" and "textures/geodetail".
void R_LoadLayerTextures();

// Moving and still patterns of light.
void R_DrawCausticsLayer(const Surface& surface);
void R_DrawGeoCausticsLayer(const Surface& surface);

// Whether an opaque surface can take its still pattern in the same pass as its texture and light, and look the same.
bool R_CanMergeGeoCaustics(const Surface& surface);
void R_DrawMergedWithGeoCaustics(const Surface& surface, DrawState state);

// A fine grain that repeats `scale` times across the surface's own texture.
void R_DrawDetailLayer(const Surface& surface);
void R_DrawScriptDetailLayer(const Surface& surface, int texture, float scale);

// A sheen that follows the view.
void R_DrawEnvMapLayer(const Surface& surface);

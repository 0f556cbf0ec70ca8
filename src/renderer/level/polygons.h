// What all the ways of drawing a surface share.
#pragma once

#include "platform/batch.h"
#include "resources/brush.h"

// Draws each polygon of the surface; `emit` is given each PolyVertex and calls Batch_Vertex.
template <class Emit>
void R_DrawPolygons(const Surface& surface, const DrawState& state, Color color, const Emit& emit) {
    for (const SurfacePoly* poly = surface.polys; poly; poly = poly->next) {
        Batch_Begin(Primitive::TriangleFan, state);
        Batch_Color(color);
        for (const PolyVertex& vertex : poly->vertices)
            emit(vertex);
        Batch_End();
    }
}

// The same with the vertices as they are.
inline void R_DrawPolygons(const Surface& surface, const DrawState& state, Color color = {}) {
    R_DrawPolygons(surface, state, color, [](const PolyVertex& vertex) {
        Batch_Vertex(vertex.position, vertex.s, vertex.t, vertex.light_s, vertex.light_t);
    });
}

template <class Visit>
void R_ForEachVertex(const Surface& surface, const Visit& visit) {
    for (const SurfacePoly* poly = surface.polys; poly; poly = poly->next) {
        for (const PolyVertex& vertex : poly->vertices)
            visit(vertex.position);
    }
}

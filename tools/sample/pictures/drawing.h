// Pictures for the screen: embossed shapes on a canvas twice as fine as the screen's pixels.
#pragma once

#include "sample/game.h"
#include "sample/models/mesh.h"
#include "sample/pictures/shape.h"

namespace sample {

constexpr Color INK = Rgb(0x05070C);

class Drawing {
public:
    static constexpr int FINENESS = 2;

    Drawing(int columns, int rows) : width(columns), height(rows), canvas(columns * FINENESS, rows * FINENESS) {}

    Drawing& Fill(const Shape& shape, Texel paint);
    // Raised metal, lit from the top left, with a dark rim.
    Drawing& Emboss(const Shape& shape, Ramp ramp, float light = 0.72f);
    // A soft light that reaches `reach` pixels beyond the shape.
    Drawing& Halo(const Shape& shape, Texel paint, float reach);
    // A dark plate in a brass frame.
    Drawing& Panel(float x, float y, float panel_width, float panel_height);
    // A model, seen as Portrait sees it, filling the rectangle.
    Drawing& Show(const Mesh& mesh, float yaw, float tilt, int x, int y, int columns, int rows);

    // One texel a screen pixel.
    Canvas Pixels() const { return Shrink(canvas, FINENESS); }
    // At a power-of-two size, which the engine takes without scaling it again.
    formats::RgbaImage Texture() const;

    int width, height;
    Canvas canvas;
};

// Packs "<name>.lmp", and beside it the same picture in true colour, which the engine prefers.
void AddPicture(Game& game, const std::string& name, const Drawing& drawing);

} // namespace sample

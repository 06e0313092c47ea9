#pragma once
// Paints the flat, toy-like art of the skeleton samples: rounded rectangles, ellipses, triangles, stars and
// soft glows, filled with a top-to-bottom gradient and an optional outline, anti-aliased by 4x4
// supersampling. Pure functions: the same shape always gives the same pixels.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"

struct Shape {
    std::string kind = "rect";  // "rect", "ellipse", "triangle", "star", "glow"
    int width = 16, height = 16;
    float radius = 0;  // rect corners
    int points = 5;    // star tips
    engine::Color fill = engine::Color::White();
    engine::Color fillBottom = engine::Color::White();  // gradient end; equals fill when not given
    engine::Color outline = engine::Color::Black();
    float outlineWidth = 0;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha, top row first
};

class ShapeRaster {
  public:
    // The shape on a transparent picture of its own size. Throws std::invalid_argument for an unknown kind.
    static Picture Paint(const Shape& shape);
};

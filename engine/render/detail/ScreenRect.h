#pragma once
// Pixel rectangles of a render target, in GL window coordinates (origin at the bottom left): where a box
// can draw, so a kept picture is repaired only where something changed.
#include <algorithm>

#include "engine/math/Matrix4x4.h"
#include "engine/render/Bounds.h"

namespace engine::detail {

struct ScreenRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool Intersects(const ScreenRect& o) const {
        return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    void Add(const ScreenRect& o) {
        if (o.Empty()) return;
        if (Empty()) {
            *this = o;
            return;
        }
        x0 = std::min(x0, o.x0);
        y0 = std::min(y0, o.y0);
        x1 = std::max(x1, o.x1);
        y1 = std::max(y1, o.y1);
    }
};

// Every pixel the box's contents can cover on a width x height target, with a margin for the rasteriser's
// snapping; the whole target when the box reaches behind the eye.
ScreenRect ProjectBounds(const Bounds& box, const Matrix4x4& viewProj, int width, int height);

}  // namespace engine::detail

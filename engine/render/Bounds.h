#pragma once
// An axis-aligned box by centre and half-size: renderer world bounds, mesh bounds, shadow fitting.
#include <algorithm>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size on each axis

    constexpr Bounds() = default;
    constexpr Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vector3& mn, const Vector3& mx) {
        return Bounds((mn + mx) * 0.5f, mx - mn);
    }

    Vector3 GetSize() const { return extents * 2.0f; }
    Vector3 GetMin() const { return center - extents; }
    Vector3 GetMax() const { return center + extents; }

    void Encapsulate(const Vector3& p) {
        Vector3 mn = GetMin(), mx = GetMax();
        *this = FromMinMax({std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)},
                           {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)});
    }
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.GetMin());
        Encapsulate(b.GetMax());
    }
    bool Contains(const Vector3& p) const {
        Vector3 mn = GetMin(), mx = GetMax();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }

    // The world box around this local box under m (the box of its eight transformed corners).
    Bounds Transformed(const Matrix4x4& m) const {
        Vector3 c = m.MultiplyPoint3x4(center);
        Vector3 e;
        for (int row = 0; row < 3; ++row) {
            float v = std::abs(m.At(row, 0)) * extents.x + std::abs(m.At(row, 1)) * extents.y +
                      std::abs(m.At(row, 2)) * extents.z;
            (row == 0 ? e.x : row == 1 ? e.y : e.z) = v;
        }
        Bounds out;
        out.center = c;
        out.extents = e;
        return out;
    }
};

}  // namespace engine

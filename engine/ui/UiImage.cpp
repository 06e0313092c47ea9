/*
 * Builds an image's triangles from its rectangle, sprite and fill settings. Setters store a value
 * and mark the vertices dirty; OnPopulateMesh later opens one run with the sprite's texture and
 * picks a plain quad, a nine-part grid or a partial fill. Radial fills go through Fan, which finds
 * points on the rectangle's outline with ExitPoint and their texture coordinates with UvAt. Simple
 * and filled images are first fitted to the sprite's aspect when that is asked for.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Maps a point's relative place in the rectangle onto the UV range: x a quarter of the way across
// gives u a quarter of the way from uvMin.x to uvMax.x. A side of zero length gives the minimum
// instead of dividing by zero.
Vector2 UvAt(const Rect& rect, Vector2 p, Vector2 uvMin, Vector2 uvMax) {
    float u = rect.width != 0 ? (p.x - rect.x) / rect.width : 0;
    float v = rect.height != 0 ? (p.y - rect.y) / rect.height : 0;
    return {uvMin.x + (uvMax.x - uvMin.x) * u, uvMin.y + (uvMax.y - uvMin.y) * v};
}

// Where a ray from c (inside the rectangle or on its edge) at angle a leaves the rectangle.
Vector2 ExitPoint(const Rect& r, Vector2 c, float radians) {
    // The direction has length 1, so t is a distance, and the nearest side ahead wins. From the
    // centre (50, 25) of a 100 by 50 rectangle at the origin, angle 0 gives t = 50 and the point
    // (100, 25). Components near zero are skipped, as such a ray runs along that pair of sides.
    const float dx = std::cos(radians), dy = std::sin(radians);
    float t = 1e30f;
    if (dx > 1e-6f) t = std::min(t, (r.XMax() - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (r.x - c.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.YMax() - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.y - c.y) / dy);
    // Rounding can put c just past a side; the clamp keeps the ray from going backwards.
    t = std::max(t, 0.0f);
    return {c.x + dx * t, c.y + dy * t};
}

// The part of the rectangle swept from startDeg by sweepDeg (negative: clockwise) around c, as a fan.
void Fan(UiMesh& mesh, const Rect& r, Vector2 c, float startDeg, float sweepDeg, Vector2 uvMin, Vector2 uvMax,
         const Color& color) {
    if (std::fabs(sweepDeg) < 1e-4f) return;
    // Sample at the start, the end and every corner in between, so each fan edge lies on one side.
    std::array<float, 6> steps{};
    int n = 0;
    steps[n++] = 0;
    const std::array<Vector2, 4> corners{Vector2{r.x, r.y}, Vector2{r.x, r.YMax()},
                                         Vector2{r.XMax(), r.YMax()}, Vector2{r.XMax(), r.y}};
    for (Vector2 k : corners) {
        Vector2 d = k - c;
        // A corner that is the pivot itself has no direction, as in the quarter fill.
        if (d.Magnitude() < 1e-4f) continue;
        float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        // Distance along the sweep direction from the start, in 0..360.
        float along = sweepDeg > 0 ? a - startDeg : startDeg - a;
        // fmod keeps the sign of its input, so 360 is added and the remainder taken again.
        // Sweeping clockwise from 90, a corner at 135 gives -45, which becomes 315: it is met late
        // in the sweep.
        along = std::fmod(std::fmod(along, 360.0f) + 360.0f, 360.0f);
        // Corners at either end of the sweep are left out, since they would add triangles of no
        // area.
        if (along > 1e-3f && along < std::fabs(sweepDeg) - 1e-3f) steps[n++] = along;
    }
    steps[n++] = std::fabs(sweepDeg);
    // At most six steps: an insertion sort (std::sort trips a false array-bounds warning here).
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && steps[static_cast<std::size_t>(j)] < steps[static_cast<std::size_t>(j - 1)];
             --j)
            std::swap(steps[static_cast<std::size_t>(j)], steps[static_cast<std::size_t>(j - 1)]);
    // Steps are distances without sign; dir turns them back into angles.
    const float dir = sweepDeg > 0 ? 1.0f : -1.0f;
    UiVertex center{{c.x, c.y, 0}, UvAt(r, c, uvMin, uvMax), color};
    Vector2 prev = ExitPoint(r, c, (startDeg + dir * steps[0]) * Mathf::Deg2Rad);
    for (int i = 1; i < n; ++i) {
        Vector2 next = ExitPoint(r, c, (startDeg + dir * steps[i]) * Mathf::Deg2Rad);
        mesh.AddTriangle(center, {{prev.x, prev.y, 0}, UvAt(r, prev, uvMin, uvMax), color},
                         {{next.x, next.y, 0}, UvAt(r, next, uvMin, uvMax), color});
        prev = next;
    }
}

}  // namespace

void UiImage::SetSprite(std::shared_ptr<Sprite> value) {
    if (value == sprite) return;
    sprite = std::move(value);
    SetVerticesDirty();
}

#define ZORV_UI_SETTER(Name, field)                  \
    void UiImage::Set##Name(decltype(field) value) { \
        if (value == field) return;                  \
        field = value;                               \
        SetVerticesDirty();                          \
    }
ZORV_UI_SETTER(Type, type)
ZORV_UI_SETTER(FillMethod, fillMethod)
ZORV_UI_SETTER(FillOrigin, fillOrigin)
ZORV_UI_SETTER(FillClockwise, fillClockwise)
ZORV_UI_SETTER(PreserveAspect, preserveAspect)
ZORV_UI_SETTER(FillCenter, fillCenter)
#undef ZORV_UI_SETTER

void UiImage::SetBorder(const Vector4& value) {
    // Sliced reads the border in sprite pixels as x left, y bottom, z right, w top.
    if (value == border) return;
    border = value;
    SetVerticesDirty();
}

void UiImage::SetFillAmount(float value) {
    // Clamped before the comparison, so setting 1.5 on a full image triggers no rebuild.
    value = Mathf::Clamp01(value);
    if (value == fillAmount) return;
    fillAmount = value;
    SetVerticesDirty();
}

Vector2 UiImage::GetPreferredSize() {
    if (!sprite) return {0, 0};
    // At 100 pixels per unit one sprite pixel is one canvas unit; at 200, a sprite 64 pixels wide
    // prefers 32.
    const float k = 100.0f / sprite->GetPixelsPerUnit();
    return {sprite->GetRect().width * k, sprite->GetRect().height * k};
}

void UiImage::SetNativeSize() {
    if (!sprite) return;
    RectTransform& rt = GetRectTransform();
    // Under stretched anchors the size delta is what is added to the span; a native size is absolute.
    Vector2 size = GetPreferredSize();
    rt.SetSizeWithCurrentAnchors(0, size.x);
    rt.SetSizeWithCurrentAnchors(1, size.y);
}

Rect UiImage::Fitted(const Rect& rect) const {
    // Zero heights are turned away here because both are divisors below.
    if (!preserveAspect || !sprite || sprite->GetRect().height <= 0 || rect.height <= 0) return rect;
    const float spriteAspect = sprite->GetRect().width / sprite->GetRect().height;
    const float rectAspect = rect.width / rect.height;
    Rect r = rect;
    // A wider sprite keeps the full width and is centred vertically: 200 by 100 in a 100 by 100
    // rectangle becomes 100 by 50, moved up 25. Otherwise the height is kept and the width
    // shrinks.
    if (spriteAspect > rectAspect) {
        r.height = rect.width / spriteAspect;
        r.y = rect.y + (rect.height - r.height) * 0.5f;
    } else {
        r.width = rect.height * spriteAspect;
        r.x = rect.x + (rect.width - r.width) * 0.5f;
    }
    return r;
}

void UiImage::SetMaterial(UiMaterial value) {
    if (value == UiMaterial::SdfText) {
        Log::Format("image '{}': the text material is for texts; keeping its own", GetGameObject().GetName());
        return;
    }
    if (value == material) return;
    material = value;
    SetVerticesDirty();
}

void UiImage::OnPopulateMesh(UiMesh& mesh, const Rect& rect) {
    const Vector2 uvMin = sprite ? sprite->GetUvMin() : Vector2{0, 0};
    const Vector2 uvMax = sprite ? sprite->GetUvMax() : Vector2{1, 1};
    mesh.Begin(sprite ? sprite->GetTexture() : nullptr, material);
    switch (type) {
        case ImageType::Simple:
            mesh.AddQuad(Fitted(rect).Min(), Fitted(rect).Max(), uvMin, uvMax, GetDrawColor());
            break;
        case ImageType::Sliced:
            // Takes the whole rectangle, so preserveAspect has no effect on sliced images.
            Sliced(mesh, rect, uvMin, uvMax);
            break;
        case ImageType::Filled:
            Filled(mesh, Fitted(rect), uvMin, uvMax);
            break;
    }
}

void UiImage::Sliced(UiMesh& mesh, const Rect& rect, Vector2 uvMin, Vector2 uvMax) {
    if (!sprite || border == Vector4{0, 0, 0, 0}) {
        mesh.AddQuad(rect.Min(), rect.Max(), uvMin, uvMax, GetDrawColor());
        return;
    }
    const Sprite::Rect& sr = sprite->GetRect();
    const float k = 100.0f / sprite->GetPixelsPerUnit();
    // Borders in canvas units, shrunk evenly when the rectangle is smaller than both borders together.
    float l = border.x * k, b = border.y * k, r = border.z * k, t = border.w * k;
    // Both borders shrink by one factor, which keeps their ratio and stops the inner edges from
    // crossing: 30 and 10 in a width of 20 become 15 and 5.
    if (l + r > rect.width && l + r > 0) {
        const float s = rect.width / (l + r);
        l *= s;
        r *= s;
    }
    if (b + t > rect.height && b + t > 0) {
        const float s = rect.height / (b + t);
        b *= s;
        t *= s;
    }
    const std::array<float, 4> xs{rect.x, rect.x + l, rect.XMax() - r, rect.XMax()};
    const std::array<float, 4> ys{rect.y, rect.y + b, rect.YMax() - t, rect.YMax()};
    const float du = (uvMax.x - uvMin.x) / sr.width, dv = (uvMax.y - uvMin.y) / sr.height;
    // UVs use the unshrunk border, so a squeezed corner still shows all of its art, only smaller.
    const std::array<float, 4> us{uvMin.x, uvMin.x + border.x * du, uvMax.x - border.z * du, uvMax.x};
    const std::array<float, 4> vs{uvMin.y, uvMin.y + border.y * dv, uvMax.y - border.w * dv, uvMax.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // A border of 0 on one side, or a middle squeezed away, leaves an empty strip that
            // needs no quad.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]},
                         GetDrawColor());
        }
}

void UiImage::Filled(UiMesh& mesh, const Rect& rect, Vector2 uvMin, Vector2 uvMax) {
    if (fillAmount <= 0) return;
    const Color c = GetDrawColor();
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Vector2 min = rect.Min(), max = rect.Max();
        Vector2 uv0 = uvMin, uv1 = uvMax;
        if (fillMethod == FillMethod::Horizontal) {
            // Position and UV are cut by the same share, so the fill uncovers the image instead of
            // squashing it. With width 200, amount 0.25 and origin 1, the right 50 units show the
            // last quarter of the UV range.
            const float w = rect.width * fillAmount, du = (uvMax.x - uvMin.x) * fillAmount;
            if (fillOrigin == 1) {
                min.x = max.x - w;
                uv0.x = uv1.x - du;
            } else {
                max.x = min.x + w;
                uv1.x = uv0.x + du;
            }
        } else {
            const float h = rect.height * fillAmount, dv = (uvMax.y - uvMin.y) * fillAmount;
            if (fillOrigin == 1) {
                min.y = max.y - h;
                uv0.y = uv1.y - dv;
            } else {
                max.y = min.y + h;
                uv1.y = uv0.y + dv;
            }
        }
        mesh.AddQuad(min, max, uv0, uv1, c);
        return;
    }
    // Brings any origin into 0 to 3 for the tables below; -1 gives 3.
    const int origin = ((fillOrigin % 4) + 4) % 4;
    const float sign = fillClockwise ? -1.0f : 1.0f;
    if (fillMethod == FillMethod::Radial360) {
        // Origins 0 to 3 start at the bottom, right, top and left. Angles grow counterclockwise,
        // so a clockwise fill has a negative sweep.
        Fan(mesh, rect, rect.Center(), -90.0f + 90.0f * static_cast<float>(origin),
            sign * 360.0f * fillAmount, uvMin, uvMax, c);
    } else if (fillMethod == FillMethod::Radial180) {
        const std::array<Vector2, 4> centers{
            Vector2{rect.Center().x, rect.y}, Vector2{rect.x, rect.Center().y},
            Vector2{rect.Center().x, rect.YMax()}, Vector2{rect.XMax(), rect.Center().y}};
        // The pivot is the middle of a side, and the half turn must stay inside. Origin 0 pivots
        // on the bottom: clockwise runs from 180 to 0 over the top, counterclockwise starts at 0
        // and ends at 180.
        float start = 180.0f - 90.0f * static_cast<float>(origin);
        if (!fillClockwise) start -= 180.0f;
        Fan(mesh, rect, centers[static_cast<std::size_t>(origin)], start, sign * 180.0f * fillAmount, uvMin,
            uvMax, c);
    } else {
        const std::array<Vector2, 4> centers{Vector2{rect.x, rect.y}, Vector2{rect.x, rect.YMax()},
                                             Vector2{rect.XMax(), rect.YMax()}, Vector2{rect.XMax(), rect.y}};
        // Each corner has a quarter turn that faces inward. For the bottom-left corner, clockwise
        // runs from 90 to 0; for the top-left, from 0 to -90. Counterclockwise starts from the
        // other end of the same quarter.
        float start = 90.0f - 90.0f * static_cast<float>(origin);
        if (!fillClockwise) start -= 90.0f;
        Fan(mesh, rect, centers[static_cast<std::size_t>(origin)], start, sign * 90.0f * fillAmount, uvMin,
            uvMax, c);
    }
}

}  // namespace engine

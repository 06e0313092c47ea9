#pragma once
// The rectangle of a UI element, placed relative to its parent's rectangle by anchors, pivot, an anchored
// position and a size delta. It drives its object's Transform: the anchored position lives in the local
// position (so transform tweens and anchored-position setters move the same thing), x and y only; local z
// and rotation and scale stay the Transform's own. A component beside the Transform; a parent without one
// counts as a zero rectangle at its origin.
//
// Units are the canvas's: pixels of the reference resolution under a scaled canvas. Setters are eager:
// a change of this rectangle moves and resizes the rectangles of its children at once, O(subtree).
#include <array>
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class LayoutElement;
class LayoutGroup;
class Mask;
class RectMask2D;

// The UI components of one object, looked up once and again only when its component list changes: the
// canvas update and the raycasts read them for every element every frame, and a type search per read cost
// more than everything else together.
struct UiParts {
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    Ref<CanvasGroup> group;
    Ref<Mask> mask;
    Ref<RectMask2D> rectMask;
    Ref<LayoutElement> layoutElement;
    Ref<LayoutGroup> layoutGroup;
};

class RectTransform final : public Component {
  public:
    // The object's RectTransform, or null. Cheaper than GetComponent: no type search.
    static RectTransform* Of(const GameObject& object);

    RectTransform() = default;
    RectTransform(const RectTransform& other);

    // --- placement
    Vector2 GetAnchorMin() const { return anchorMin; }
    void SetAnchorMin(Vector2 value);
    Vector2 GetAnchorMax() const { return anchorMax; }
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 GetPivot() const { return pivot; }
    // Moves the rectangle around the unmoved Transform origin, as a pivot change does.
    void SetPivot(Vector2 value);
    // The pivot's offset from the anchor reference point (between the anchors, weighted by the pivot).
    Vector2 GetAnchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);
    Vector3 GetAnchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& value);
    // How much larger the rectangle is than the span between its anchors.
    Vector2 GetSizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vector2 value);
    // Lower-left and upper-right corners relative to the anchors' corners.
    Vector2 GetOffsetMin() const;
    void SetOffsetMin(Vector2 value);
    Vector2 GetOffsetMax() const;
    void SetOffsetMax(Vector2 value);
    // Sets the size along one axis keeping the anchors (0: width, 1: height).
    void SetSizeWithCurrentAnchors(int axis, float size);

    // --- reading back
    // In local space, relative to the pivot. O(1).
    Rect GetRect() const;
    Vector2 GetSize() const { return GetRect().Size(); }
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;
    // The nearest RectTransform above, or null.
    RectTransform* GetParentRect() const;

    // Grows whenever the rectangle's size or placement in its parent changed; graphics compare it to know
    // their geometry is stale.
    std::uint64_t GetRectVersion() const { return rectVersion; }

    // Re-reads the parent's rectangle after the object was moved under another parent; the layout does this
    // each frame, call it when reading a freshly re-parented element in the same frame.
    void SyncParent() const;

    // The object's UI components (see UiParts). O(1) unless the component list changed.
    const UiParts& GetParts() const;

  private:
    // Anchor reference point in parent space for a given parent rectangle.
    Vector2 AnchorReference(const Rect& parentRect) const;
    // After the parent's rectangle changed: keep the anchored position, follow the anchors.
    void OnParentRectChanged(const Rect& newParentRect);
    // Keeps the anchored position across a change of anchors or pivot done by `change`.
    template <typename F>
    void Rearrange(F&& change);
    void PropagateToChildren();

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    // The parent rectangle the local position was last placed against, and whose it was.
    mutable Rect parentRect;
    mutable const GameObject* parentObject = nullptr;
    mutable bool parentKnown = false;
    std::uint64_t rectVersion = 1;
    mutable UiParts parts;
    mutable std::size_t partsCount = 0;  // component count and last component when parts were read
    mutable ObjectId partsLast;
};

}  // namespace engine

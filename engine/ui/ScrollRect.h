#pragma once
// A scroll view: dragging moves its content inside the viewport along the enabled axes; past the edges the
// content stretches like rubber and springs back (Elastic), stops (Clamped) or goes on (Unrestricted);
// released, it glides on and slows down (inertia). The normalised position is 0..1 per axis (0 the left
// or bottom end of the content in view, 1 the right or top end). A component on a UI object; content and
// viewport are RectTransforms below it (the viewport defaults to its own rectangle).
#include "engine/events/Event.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect final : public Component,
                         public PointerDownHandler,
                         public BeginDragHandler,
                         public DragHandler,
                         public EndDragHandler {
  public:
    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);

    RectTransform* GetContent() const { return content.Get(); }
    void SetContent(RectTransform* value) { content = value; }
    RectTransform* GetViewport() const;
    void SetViewport(RectTransform* value) { viewport = value; }
    bool GetHorizontal() const { return horizontal; }
    void SetHorizontal(bool value) { horizontal = value; }
    bool GetVertical() const { return vertical; }
    void SetVertical(bool value) { vertical = value; }
    MovementType GetMovementType() const { return movementType; }
    void SetMovementType(MovementType value) { movementType = value; }
    // Seconds the elastic spring takes, roughly.
    float GetElasticity() const { return elasticity; }
    void SetElasticity(float value) { elasticity = value; }
    bool GetInertia() const { return inertia; }
    void SetInertia(bool value) { inertia = value; }
    // The share of the speed kept after one second.
    float GetDecelerationRate() const { return decelerationRate; }
    void SetDecelerationRate(float value) { decelerationRate = value; }
    // Canvas units per second.
    Vector2 GetVelocity() const { return velocity; }
    void SetVelocity(Vector2 value) { velocity = value; }
    void StopMovement() { velocity = {0, 0}; }
    bool IsDragging() const { return dragging; }

    Vector2 GetNormalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float GetHorizontalNormalizedPosition() const { return GetNormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPositionAxis(value, 0); }
    float GetVerticalNormalizedPosition() const { return GetNormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPositionAxis(value, 1); }
    // Moves the content at once so that child (a RectTransform inside it) is in view with margin around it,
    // then keeps the content within its bounds. Stops any glide.
    void ScrollToChild(const RectTransform& child, Vector2 margin = {0, 0});

    // Told the content position each time it changes, as the normalised position.
    Event<Vector2>& OnValueChanged() { return onValueChanged; }

    void OnPointerDown(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

  protected:
    void LateUpdate() override;
    void RemapReferences(const CloneMap& map) override;

  private:
    void UpdateBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPositionAxis(float value, int axis);
    bool LocalCursor(const PointerEventData& data, Vector2& out) const;

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;

    Vector2 velocity;
    bool dragging = false;
    Vector2 pointerStartLocalCursor;
    Vector2 contentStartPosition;
    Vector2 prevPosition;
    mutable Rect viewBounds;     // viewport space
    mutable Rect contentBounds;  // viewport space, widened to the view where smaller
    Event<Vector2> onValueChanged;
};

}  // namespace engine

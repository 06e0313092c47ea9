/*
 * Turns drags, glides and direct position requests into changes of the content's anchored
 * position. UpdateBounds measures view and content in the viewport's local space, and
 * CalculateOffset compares the two to find the correction that brings a proposed move back to the
 * edges. Both rectangles are shared members, so they must be fresh before CalculateOffset reads
 * them. During a drag OnDrag places the content and LateUpdate only samples its speed; after it,
 * LateUpdate glides on with that speed or springs the content back.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {
// Maps the distance past an edge to a shown stretch that grows ever more slowly and stays below
// viewSize, keeping the sign. With a view of 100, a pull of 100 shows (1 - 1 / 1.55) * 100, about
// 35.5.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards target, as UIs ease a rubber band back.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x), so the decay follows the elapsed time rather than the number of
    // frames.
    const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * e;
    float result = target + (change + temp) * e;
    // Reaching or passing the target ends the motion: the result snaps to it and the speed becomes
    // 0, so the spring cannot swing out on the other side.
    if ((target - current > 0) == (result > target)) {
        result = target;
        speed = (result - target) / dt;
    }
    return result;
}
}  // namespace

// Copies the settings only; velocity, drag state and measured bounds start afresh, so a copy made
// in mid-drag is at rest.
ScrollRect::ScrollRect(const ScrollRect& other)
    : Component(other),
      content(other.content),
      viewport(other.viewport),
      horizontal(other.horizontal),
      vertical(other.vertical),
      movementType(other.movementType),
      elasticity(other.elasticity),
      inertia(other.inertia),
      decelerationRate(other.decelerationRate) {}

void ScrollRect::RemapReferences(const CloneMap& map) {
    map.Remap(content);
    map.Remap(viewport);
}

RectTransform* ScrollRect::GetViewport() const {
    if (RectTransform* v = viewport.Get()) return v;
    return RectTransform::Of(GetGameObject());
}

// Const because it only refreshes the mutable rectangles. Without a content it leaves them as they
// were.
void ScrollRect::UpdateBounds() const {
    RectTransform* view = GetViewport();
    RectTransform* c = content.Get();
    if (!view || !c) return;
    viewBounds = view->GetRect();
    const Matrix4x4 toView = view->GetTransform().WorldToLocalMatrix();
    // Starts inside out so that the first corner replaces both ends; taking all corners gives an
    // upright box even for a rotated content.
    Vector2 min{1e30f, 1e30f}, max{-1e30f, -1e30f};
    for (const Vector3& w : c->GetWorldCorners()) {
        Vector3 p = toView.MultiplyPoint3x4(w);
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    // A content smaller than the view is treated as the view's size, placed by its pivot.
    const Vector2 pivot = c->GetPivot();
    // In a view 100 wide, a content 60 wide has an excess of 40: pivot 0 adds it all on the right,
    // pivot 0.5 adds 20 on each side. The bounds are then never smaller than the view, so
    // CalculateOffset finds a gap at one edge at most.
    const float excessX = viewBounds.width - (max.x - min.x);
    if (excessX > 0) {
        min.x -= excessX * pivot.x;
        max.x += excessX * (1 - pivot.x);
    }
    const float excessY = viewBounds.height - (max.y - min.y);
    if (excessY > 0) {
        min.y -= excessY * pivot.y;
        max.y += excessY * (1 - pivot.y);
    }
    contentBounds = Rect::MinMax(min, max);
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    const Vector2 min = contentBounds.Min() + delta, max = contentBounds.Max() + delta;
    if (horizontal) {
        if (min.x > viewBounds.x)
            offset.x = viewBounds.x - min.x;
        else if (max.x < viewBounds.XMax())
            offset.x = viewBounds.XMax() - max.x;
    }
    if (vertical) {
        if (max.y < viewBounds.YMax())
            offset.y = viewBounds.YMax() - max.y;
        else if (min.y > viewBounds.y)
            offset.y = viewBounds.y - min.y;
    }
    return offset;
}

// Drags, glides and ScrollToChild all end here, so a disabled axis keeps its position and
// listeners hear only of real changes.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Vector2 current = c->GetAnchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position == current) return;
    c->SetAnchoredPosition(position);
    UpdateBounds();
    onValueChanged.Invoke(GetNormalizedPosition());
}

Vector2 ScrollRect::GetNormalizedPosition() const {
    UpdateBounds();
    Vector2 n;
    const float hiddenX = contentBounds.width - viewBounds.width;
    const float hiddenY = contentBounds.height - viewBounds.height;
    // With nothing hidden there is no range to divide by, so the axis reports just one of its
    // ends.
    if (hiddenX <= 0)
        n.x = viewBounds.x > contentBounds.x ? 1.0f : 0.0f;
    else
        n.x = (viewBounds.x - contentBounds.x) / hiddenX;
    if (hiddenY <= 0)
        n.y = viewBounds.y > contentBounds.y ? 1.0f : 0.0f;
    else
        n.y = (viewBounds.y - contentBounds.y) / hiddenY;
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPositionAxis(value.x, 0);
    SetNormalizedPositionAxis(value.y, 1);
}

// Ignores the horizontal and vertical flags, so code can place the content on an axis the player
// cannot drag.
void ScrollRect::SetNormalizedPositionAxis(float value, int axis) {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    const float hidden =
        axis == 0 ? contentBounds.width - viewBounds.width : contentBounds.height - viewBounds.height;
    // A content no larger than its view has nowhere to go on that axis.
    if (hidden <= 0) return;
    const float viewMin = axis == 0 ? viewBounds.x : viewBounds.y;
    const float contentMin = axis == 0 ? contentBounds.x : contentBounds.y;
    // With the view at 0..100 and a content of 300, 200 is hidden: value 1 puts the content's
    // lower edge at -200, and its upper edge meets the view's at 100.
    const float target = viewMin - value * hidden;
    Vector2 a = c->GetAnchoredPosition();
    if (axis == 0)
        a.x += target - contentMin;
    else
        a.y += target - contentMin;
    const Vector2 before = c->GetAnchoredPosition();
    // Differences too small to see neither move the content nor notify listeners.
    if (std::fabs(a.x - before.x) < 0.01f && std::fabs(a.y - before.y) < 0.01f) return;
    c->SetAnchoredPosition(a);
    UpdateBounds();
    onValueChanged.Invoke(GetNormalizedPosition());
}

void ScrollRect::ScrollToChild(const RectTransform& child, Vector2 margin) {
    RectTransform* view = GetViewport();
    RectTransform* c = content.Get();
    if (!view || !c) return;
    UpdateBounds();
    const Matrix4x4 toView = view->GetTransform().WorldToLocalMatrix();
    Vector2 min{1e30f, 1e30f}, max{-1e30f, -1e30f};
    for (const Vector3& w : child.GetWorldCorners()) {
        Vector3 p = toView.MultiplyPoint3x4(w);
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    Vector2 delta;
    // The right and top edges are tested first, so they win when the child with its margin is
    // larger than the view.
    if (max.x + margin.x > viewBounds.XMax())
        delta.x = viewBounds.XMax() - margin.x - max.x;
    else if (min.x - margin.x < viewBounds.x)
        delta.x = viewBounds.x + margin.x - min.x;
    if (max.y + margin.y > viewBounds.YMax())
        delta.y = viewBounds.YMax() - margin.y - max.y;
    else if (min.y - margin.y < viewBounds.y)
        delta.y = viewBounds.y + margin.y - min.y;
    // The delta is in viewport units; the content moves in its parent's, which the viewport usually is.
    Vector2 position = c->GetAnchoredPosition() + delta;
    // The bounds still describe the position before the move, so the whole move is passed as the
    // delta.
    position += CalculateOffset(position - c->GetAnchoredPosition());
    StopMovement();
    SetContentAnchoredPosition(position);
}

bool ScrollRect::LocalCursor(const PointerEventData& data, Vector2& out) const {
    RectTransform* view = GetViewport();
    if (!view) return false;
    auto local = RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, data.position,
                                                                          data.GetPressEventCamera());
    if (!local) return false;
    out = *local;
    return true;
}

void ScrollRect::OnPointerDown(PointerEventData&) {
    velocity = {0, 0};
}

// Records where cursor and content start; dragging is set last, so a failed cursor conversion
// begins no drag.
void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !content) return;
    UpdateBounds();
    if (!LocalCursor(data, pointerStartLocalCursor)) return;
    contentStartPosition = content->GetAnchoredPosition();
    dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging || !IsActiveAndEnabled() || !content) return;
    Vector2 cursor;
    if (!LocalCursor(data, cursor)) return;
    UpdateBounds();
    // Measured from the start of the drag, not from the last event, so rounding and rubber stretch
    // do not add up.
    Vector2 position = contentStartPosition + (cursor - pointerStartLocalCursor);
    const Vector2 offset = CalculateOffset(position - content->GetAnchoredPosition());
    position += offset;
    // The position is now at the edge, and part of the removed distance is given back. A
    // correction of -100 in a view of 100 leaves the content about 35.5 past it.
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds.height);
    }
    SetContentAnchoredPosition(position);
}

// The velocity sampled during the drag is kept, and LateUpdate glides on with it.
void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    const float dt = Time::UnscaledDeltaTime();
    // The drag speed below divides by dt, so a frame without elapsed time is skipped.
    if (dt <= 0) return;
    const Vector2 offset = CalculateOffset({0, 0});
    if (!dragging && (offset != Vector2{0, 0} || velocity != Vector2{0, 0})) {
        Vector2 position = c->GetAnchoredPosition();
        float* pos[2] = {&position.x, &position.y};
        float* vel[2] = {&velocity.x, &velocity.y};
        const float off[2] = {offset.x, offset.y};
        for (int axis = 0; axis < 2; ++axis) {
            // Each axis chooses for itself, so one can spring back while the other glides. The
            // spring takes over the glide's speed, which makes a fast content run on past the edge
            // before it returns. The glide's factor is a power of dt, so two half-second steps
            // slow it as much as one of a second.
            if (movementType == MovementType::Elastic && off[axis] != 0) {
                float speed = *vel[axis];
                *pos[axis] = SmoothDamp(*pos[axis], *pos[axis] + off[axis], speed, elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                *vel[axis] = speed;
            } else if (inertia) {
                *vel[axis] *= std::pow(decelerationRate, dt);
                // The decay alone would never reach 0; this cut-off lets the content come to rest.
                if (std::fabs(*vel[axis]) < 1) *vel[axis] = 0;
                *pos[axis] += *vel[axis] * dt;
            } else {
                *vel[axis] = 0;
            }
        }
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - c->GetAnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    // Blends towards the latest frame's speed so that one uneven frame does not decide the glide:
    // a dt of 0.02 weighs it at 0.2, and from 0.1 on it replaces the old speed.
    if (dragging && inertia) {
        const Vector2 now = c->GetAnchoredPosition();
        const Vector2 newVelocity = (now - prevPosition) / dt;
        velocity = Vector2::LerpUnclamped(velocity, newVelocity, std::min(1.0f, dt * 10));
    }
    // Updated after gliding too, so a new drag's first sample does not include earlier movement.
    prevPosition = c->GetAnchoredPosition();
}

}  // namespace engine

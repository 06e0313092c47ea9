/*
 * Works out a camera's matrices and point conversions on demand from its Transform, lens settings
 * and target size, caching nothing, so a change shows in the next call. Screen conversions go
 * through viewport space in both directions, and rays build on them. Enabled cameras sit in one
 * shared list, which Main searches.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
RenderList<Camera>& Cameras() {
    static RenderList<Camera> list;
    return list;
}
}  // namespace

Camera* Camera::Main() {
    Camera* fallback = nullptr;
    for (Camera* c : Cameras().Items()) {
        // A marked camera wins at once, even one drawing to a texture; the fallback is returned
        // only after the whole list has been searched.
        if (c->isMain) return c;
        if (!fallback && !c->targetTexture) fallback = c;
    }
    return fallback;
}

const RenderList<Camera>& Camera::All() {
    return Cameras();
}

void Camera::OnEnable() {
    Cameras().Add(this, slot);
}

void Camera::OnDisable() {
    Cameras().Remove(slot);
}

int Camera::GetPixelWidth() const {
    return targetTexture ? targetTexture->GetWidth() : Screen::Width();
}

int Camera::GetPixelHeight() const {
    return targetTexture ? targetTexture->GetHeight() : Screen::Height();
}

float Camera::GetAspect() const {
    // Cast before dividing, since integer division would turn 1920 by 1080 into 1.
    return static_cast<float>(GetPixelWidth()) / static_cast<float>(GetPixelHeight());
}

Matrix4x4 Camera::GetWorldToCameraMatrix() const {
    // Scale on the camera's object must not squash the view: only position and rotation count.
    const Transform& t = GetTransform();
    return Matrix4x4::TRS(t.GetPosition(), t.GetRotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::GetProjectionMatrix() const {
    if (orthographic) {
        // Half sizes: orthographicSize 5 at aspect 2 shows x from -10 to 10 and y from -5 to 5.
        float h = orthographicSize, w = orthographicSize * GetAspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClip, farClip);
    }
    return Matrix4x4::Perspective(fieldOfView, GetAspect(), nearClip, farClip);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 view = GetWorldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = GetProjectionMatrix() * Vector4{view.x, view.y, view.z, 1};
    // Behind a perspective camera w is negative; dividing by it mirrors the point, as the GPU would.
    float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // Maps -1..1 to 0..1, so 0.5 becomes 0.75. The z returned is view distance, not clip depth,
    // which ViewportToWorldPoint needs to reverse this.
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * GetPixelWidth(), v.y * GetPixelHeight(), v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    float ndcX = viewport.x * 2 - 1, ndcY = viewport.y * 2 - 1;
    Vector3 view;
    if (orthographic) {
        view = {ndcX * orthographicSize * GetAspect(), ndcY * orthographicSize, viewport.z};
    } else {
        // Half the view height at distance 1: about 0.577 for 60 degrees, so the top edge at
        // distance 10 is 5.77 up.
        float halfH = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        view = {ndcX * halfH * GetAspect() * viewport.z, ndcY * halfH * viewport.z, viewport.z};
    }
    const Transform& t = GetTransform();
    // Leaves scale out just as GetWorldToCameraMatrix does; the two must agree for a round trip to
    // return the same point.
    return t.GetPosition() + t.GetRotation() * view;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(GetPixelWidth()),
                                 screen.y / static_cast<float>(GetPixelHeight()), screen.z});
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClip});
    if (orthographic) return Ray(nearPoint, GetTransform().Forward());
    // Perspective rays fan out from the camera position, so nearClip must not be 0: both points
    // would coincide and give no direction.
    return Ray(nearPoint, nearPoint - GetTransform().GetPosition());
}

}  // namespace engine

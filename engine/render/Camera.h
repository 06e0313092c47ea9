#pragma once
// Sees the scene from its Transform, looking along +z: perspective or orthographic, with the conversions
// between world, screen and viewport space. Screen points are pixels from the bottom-left corner of its
// target (the screen, or its render texture); their z is the distance in front of the camera, in world
// units. A component of a GameObject; the renderer draws every enabled camera in order of depth.
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"

namespace engine {

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

class Camera : public Component {
  public:
    // The enabled camera marked main; else the first enabled camera that draws to the screen; else null.
    static Camera* Main();
    static const RenderList<Camera>& All();

    // --- projection
    bool IsOrthographic() const { return orthographic; }
    void SetOrthographic(bool value) { orthographic = value; }
    // Half the view height in world units, orthographic only.
    float GetOrthographicSize() const { return orthographicSize; }
    void SetOrthographicSize(float size) { orthographicSize = size; }
    // Vertical field of view in degrees, perspective only.
    float GetFieldOfView() const { return fieldOfView; }
    void SetFieldOfView(float degrees) { fieldOfView = degrees; }
    float GetNearClipPlane() const { return nearClip; }
    void SetNearClipPlane(float d) { nearClip = d; }
    float GetFarClipPlane() const { return farClip; }
    void SetFarClipPlane(float d) { farClip = d; }

    // --- what it draws on
    CameraClearFlags GetClearFlags() const { return clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags = flags; }
    Color GetBackgroundColor() const { return backgroundColor; }
    void SetBackgroundColor(const Color& c) { backgroundColor = c; }
    // Cameras draw from the lowest depth up.
    float GetDepth() const { return depth; }
    void SetDepth(float d) { depth = d; }
    const std::shared_ptr<RenderTexture>& GetTargetTexture() const { return targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture = std::move(texture); }
    bool IsMain() const { return isMain; }
    void SetMain(bool value) { isMain = value; }

    // --- sizes: of the target texture, or of the Screen
    int GetPixelWidth() const;
    int GetPixelHeight() const;
    float GetAspect() const;

    // --- matrices
    Matrix4x4 GetWorldToCameraMatrix() const;
    Matrix4x4 GetProjectionMatrix() const;
    Matrix4x4 GetViewProjectionMatrix() const { return GetProjectionMatrix() * GetWorldToCameraMatrix(); }

    // --- conversions
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // screen.z is the distance in front of the camera at which the world point lies.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // Viewport points are 0..1 across the target, z as for screen points.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // From the near plane through the screen point (pixels).
    Ray ScreenPointToRay(const Vector2& screen) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool orthographic = false;
    float orthographicSize = 5;
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float depth = 0;
    std::shared_ptr<RenderTexture> targetTexture;
    bool isMain = false;
    RenderSlot slot;
};

}  // namespace engine

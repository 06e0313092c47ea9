#pragma once
// Tweens of a camera: its orthographic size (zooms of story scenes) and its position. Each tween's target
// is the camera, so Kill(camera) stops both; a camera destroyed meanwhile drops them. Static.
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

class Camera;

class CameraTweens {
  public:
    static Tween OrthoSize(Camera& camera, float to, float duration);
    // World position of the camera's object.
    static Tween Move(Camera& camera, Vector3 to, float duration);
};

}  // namespace engine

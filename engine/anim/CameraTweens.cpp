/*
 * Builds each camera tween from a getter and a setter that capture a Ref instead of the camera's
 * address, so a step taken after the camera is gone reads a zero value and writes nothing.
 */
#include "engine/anim/CameraTweens.h"

#include "engine/render/Camera.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace engine {

Tween CameraTweens::OrthoSize(Camera& camera, float to, float duration) {
    Ref<Camera> c(camera);
    return Tweens::To(
        camera, [c] { return c ? c->GetOrthographicSize() : 0.0f; },
        [c](float v) {
            if (c) c->SetOrthographicSize(v);
        },
        to, duration);
}

Tween CameraTweens::Move(Camera& camera, Vector3 to, float duration) {
    Ref<Transform> t(camera.GetTransform());
    return Tweens::To(
        camera, [t] { return t ? t->GetPosition() : Vector3(); },
        [t](Vector3 v) {
            if (t) t->SetPosition(v);
        },
        to, duration);
}

}  // namespace engine

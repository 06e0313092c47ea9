/*
 * Tweens the camera's orthographic size and position together, either to a framing the caller
 * names or back to the normal one; each request first kills the camera's running tweens, so the
 * newest one wins.
 */
#include "game/home/CameraController.h"

#include "engine/anim/CameraTweens.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

void CameraController::Start() {
    if (!instance) instance = this;
}

void CameraController::ZoomToPos(float size, engine::Vector3 pos, float time) {
    engine::Camera* camera = mainCamera.Get();
    if (!camera) return;
    engine::Tweens::Kill(*camera);
    engine::CameraTweens::OrthoSize(*camera, size, time);
    // The camera's present z is passed back in, so pos.z has no effect.
    engine::CameraTweens::Move(*camera, {pos.x, pos.y, camera->GetTransform().GetPosition().z}, time);
}

engine::Task<void> CameraController::BackToNormal() {
    engine::Camera* camera = mainCamera.Get();
    if (!camera) co_return;
    engine::Tweens::Kill(*camera);
    engine::CameraTweens::OrthoSize(*camera, kNormalSize, 0.5f);
    co_await engine::CameraTweens::Move(*camera, kNormalPosition, 0.5f).AwaitCompletion();
}

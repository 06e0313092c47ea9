#pragma once
// Moves and zooms the home scene's orthographic camera: the story scenes zoom in on the chapter scene and
// return it to its normal framing (size 5 at (0, 0, -10)). One per home scene; the first to start is the
// instance. Main thread only.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"

namespace engine {
class Camera;
}

class CameraController final : public engine::Component {
  public:
    static inline engine::Ref<CameraController> instance;
    static constexpr float kNormalSize = 5;
    static constexpr engine::Vector3 kNormalPosition{0, 0, -10};

    engine::Ref<engine::Camera> mainCamera;

    // Size and position (x and y; z kept) over time seconds, both started at once, default ease.
    void ZoomToPos(float size, engine::Vector3 pos, float time);
    // Back to the normal framing in 0.5 s; completes when the move ends.
    engine::Task<void> BackToNormal();

  protected:
    void Start() override;
};

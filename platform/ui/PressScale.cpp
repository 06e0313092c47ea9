/*
 * Turns pointer events into short scale tweens on the component's own Transform, with ScaleTo as
 * the one path for press, release and exit.
 */
#include "platform/ui/PressScale.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"

namespace platform {

void PressScale::OnPointerDown(engine::PointerEventData&) {
    ScaleTo(pressedScale);
}

void PressScale::OnPointerUp(engine::PointerEventData&) {
    ScaleTo(1.0f);
}

void PressScale::OnPointerExit(engine::PointerEventData&) {
    ScaleTo(1.0f);
}

// An object hidden while held may get no release, so it is put back to full size here; the tween
// is killed first or it could write over the reset.
void PressScale::OnDisable() {
    engine::Transform& t = GetTransform();
    if (engine::TweenRunner* runner = engine::TweenRunner::Current()) runner->Kill(t);
    t.SetLocalScale({1, 1, 1});
}

void PressScale::ScaleTo(float scale) {
    engine::Transform& t = GetTransform();
    engine::TweenRunner* runner = engine::TweenRunner::Current();
    if (!runner) {
        t.SetLocalScale({scale, scale, 1});
        return;
    }
    // A quick release would otherwise leave the shrinking and growing tweens running together.
    runner->Kill(t);
    // Unscaled: an advert or a dialog can be up while the game's time stands still.
    engine::Tweens::Scale(t, engine::Vector3{scale, scale, 1}, 0.08f)
        .SetEase(scale < 1 ? engine::Ease::OutQuad : engine::Ease::OutBack)
        .SetUpdate(true);
}

}  // namespace platform

/*
 * Turns the component's def into a live tween: Start plays it when autoPlay is set, Play builds it
 * through Make and later resumes that same tween, and Pause holds it. Because def is read only
 * while no tween is active, a changed def waits for the next build.
 */
#include "engine/anim/TweenAnimation.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace engine {

void TweenAnimation::Start() {
    if (def.autoPlay) Play();
}

void TweenAnimation::Play() {
    if (tween.IsActive()) {
        tween.Play();
        return;
    }
    tween = Make();
    // Make has already logged why there is nothing to play; the member stays inactive, so a later
    // Play tries again.
    if (!tween.IsActive()) return;
    tween.SetEase(def.ease).SetDelay(def.delay).SetLoops(def.loops, def.loopType).SetRelative(def.relative);
}

void TweenAnimation::Pause() {
    tween.Pause();
}

Tween TweenAnimation::Make() {
    Transform& t = GetTransform();
    GameObject& g = GetGameObject();
    switch (def.type) {
        case TweenAnimationType::Move:
            return Tweens::Move(t, def.to, def.duration);
        case TweenAnimationType::LocalMove:
            return Tweens::LocalMove(t, def.to, def.duration);
        case TweenAnimationType::LocalRotate:
            return Tweens::LocalRotate(t, def.to, def.duration);
        case TweenAnimationType::Scale:
            return Tweens::Scale(t, def.to, def.duration);
        case TweenAnimationType::Fade:
            // A CanvasGroup wins over a Graphic on the same object. Only x counts: `to` = (0.5, 0,
            // 0) fades to alpha 0.5.
            if (auto* group = g.GetComponent<CanvasGroup>())
                return UiTweens::Fade(*group, def.to.x, def.duration);
            if (auto* graphic = g.GetComponent<Graphic>())
                return UiTweens::Fade(*graphic, def.to.x, def.duration);
            break;
        case TweenAnimationType::Color:
            if (auto* graphic = g.GetComponent<Graphic>())
                return UiTweens::Color(*graphic, def.color, def.duration);
            break;
        case TweenAnimationType::AnchorPos:
            if (auto* rt = RectTransform::Of(g))
                return UiTweens::AnchorPos(*rt, {def.to.x, def.to.y}, def.duration);
            break;
    }
    // Reached when Fade, Color or AnchorPos breaks out because the component it needs is absent.
    Log::Format("tween animation on '{}': nothing on the object to animate this way", g.GetName());
    return {};
}

}  // namespace engine

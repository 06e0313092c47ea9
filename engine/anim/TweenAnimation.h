#pragma once
// A tween set up as data on an object (what it animates, to which value, how long, ease, loops) instead of
// in code: it starts on Start when autoPlay is set, and the game plays and pauses it. The tween is made on
// the first Play, from the values the object has then, and reused by later plays. A component; its tween
// dies with it.
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

enum class TweenAnimationType {
    Move,         // world position to `to`
    LocalMove,    // local position to `to`
    LocalRotate,  // local Euler angles to `to`, degrees
    Scale,        // local scale to `to`
    Fade,         // alpha of the object's CanvasGroup, else its Graphic, to `to.x`
    Color,        // the object's Graphic to `color`
    AnchorPos,    // the RectTransform's anchored position to (to.x, to.y)
};

struct TweenAnimationDef {
    TweenAnimationType type = TweenAnimationType::Scale;
    Vector3 to;
    engine::Color color = engine::Color::White();
    float duration = 1;  // seconds, scaled game time
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: without end
    LoopType loopType = LoopType::Restart;
    bool relative = false;  // `to` is an offset from the start value
    bool autoPlay = true;
};

class TweenAnimation : public Component {
  public:
    const TweenAnimationDef& GetDef() const { return def; }
    // Takes effect at the next Play after a Kill (or on the first).
    void SetDef(const TweenAnimationDef& value) { def = value; }

    void Play();
    void Pause();
    // Drops the tween; the next Play makes a new one from the values the object has then.
    void Kill() { tween.Kill(); }
    bool IsPlaying() const { return tween.IsPlaying(); }

  protected:
    void Start() override;
    void OnDestroy() override { tween.Kill(); }

  private:
    Tween Make();

    TweenAnimationDef def;
    Tween tween;
};

}  // namespace engine

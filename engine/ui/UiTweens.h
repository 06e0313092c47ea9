#pragma once
// Tween shortcuts of UI values, on the generic getter/setter tweens: graphic colour and alpha (images,
// texts), canvas-group alpha, world-text colour and alpha, anchored position (both axes or one), size
// delta, image fill amount. Each tween's target is the component, so Kill(component) stops it and it dies
// with its object. Static.
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;
class UiImage;
class WorldText;

class UiTweens {
  public:
    static Tween Color(Graphic& g, engine::Color to, float duration);
    static Tween Fade(Graphic& g, float alpha, float duration);
    static Tween Fade(CanvasGroup& group, float alpha, float duration);
    static Tween Color(WorldText& t, engine::Color to, float duration);
    static Tween Fade(WorldText& t, float alpha, float duration);
    static Tween AnchorPos(RectTransform& rt, Vector2 to, float duration);
    static Tween AnchorPosX(RectTransform& rt, float to, float duration);
    static Tween AnchorPosY(RectTransform& rt, float to, float duration);
    static Tween SizeDelta(RectTransform& rt, Vector2 to, float duration);
    static Tween FillAmount(UiImage& image, float to, float duration);
};

}  // namespace engine

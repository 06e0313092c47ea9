#pragma once
// A small toast: a text that rises and fades in, then fades out half a second later, staying invisible in
// place until the next call. A component placed on the screens that need it.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

class SimpleNotifiController : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> txtNotifi;

    void ShowSimpleNofi(const std::string& text);

    // A toast under parent in the overlay look, ready to show.
    static SimpleNotifiController& Create(engine::Transform& parent);
};

#pragma once
// The panel over a help-her video's last frame: its button starts the level at once. A component of the
// home scene's cinematic layer, hidden until a help-her video ends.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
}  // namespace engine

class HelpHerPanel : public engine::Component {
  public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::RectTransform> container;
    engine::Ref<engine::Button> btnHelpHer;
    engine::Ref<engine::GameObject> hand;

    // The opening animation; the caller shows the panel first. Fire and forget.
    void ShowHelpHerPanel();

  private:
    engine::Task<void> Open();
};

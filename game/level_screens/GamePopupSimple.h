#pragma once
// The base of the simple popups over a level (the continue offers, the failed panel, the quit
// confirmation): a dimming backdrop that fades in when the popup is enabled.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiImage.h"

class GamePopupSimple : public engine::Component {
  public:
    engine::Ref<engine::UiImage> bg;

    void FadeOutBg();

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

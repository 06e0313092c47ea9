#pragma once
// The slot bar's tray: a rounded plate under the slots in use, with its shadow, redrawn to fit whenever the
// level's slot count or the unlocked eighth slot changes the row. It also hides the eighth slot while it is
// locked. A component on a child of the bar; lives with the level scene.
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class UnderBoxController;

class BarTray final : public engine::Component {
  public:
    engine::Ref<UnderBoxController> bar;
    engine::Ref<engine::SpriteRenderer> plate;
    engine::Ref<engine::SpriteRenderer> shadow;

    // Fits the tray to the slots in use now; cheap when they have not changed.
    void Fit();

  protected:
    void LateUpdate() override { Fit(); }

  private:
    float fittedMin = 0, fittedMax = 0;  // local x span of the slots the tray was last drawn for
    bool fitted = false;
};

#pragma once
// The frost over the level while a freeze runs: a veil fades in, the frost flashes in and out, and the
// freeze's looping sound plays while the scene's other loops hold still. One instance per freeze, made by
// BoostController::UseFreeze under the HUD and released when its fade-out ends.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"

class FreezePanel final : public engine::Component {
  public:
    engine::Ref<engine::CanvasGroup> freezeComponent;  // the flashing frost
    engine::Ref<engine::UiImage> mask;                 // the veil that fades in first
    engine::Ref<engine::GameObject> vfxFreeze;         // frost particles

    static constexpr float FlashSeconds = 1.25f;  // one way of the endless yoyo

    engine::Task<void> ShowEffect();
    void HideEffect();
    bool IsHiding() const { return hiding; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool hiding = false;
};

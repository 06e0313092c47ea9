#pragma once
// The hide and show listener of a skeletal-animation graphic: like HideUIListen it listens to the overlay's
// hide-all and show-all events while enabled, and fades the graphic's alpha out and back in 0.25 s. A
// component on the graphic's object.
#include "engine/events/EventHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/skeleton/SkeletonGraphic.h"

class HideUISpineListen : public engine::Component {
  public:
    HideUISpineListen() = default;
    HideUISpineListen(const HideUISpineListen& other)
        : Component(other), skeletonGraphic(other.skeletonGraphic) {}

    // Taken from the object when enabled, if not set.
    engine::Ref<engine::SkeletonGraphic> skeletonGraphic;

    void HideAllUI();
    void ShowAllUI();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(skeletonGraphic); }

  private:
    engine::EventHandle hideHandle, showHandle;
};

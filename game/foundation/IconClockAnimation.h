#pragma once
// The ticking hand of a clock icon: each tick turns the hand a quarter turn back with a springy ease. The
// HUD timer ticks it once per counted second; StartAnimation ticks it every second on its own, once in the
// component's life. A component on the icon; its loop ends with the object.
#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"

class IconClockAnimation : public engine::Component {
  public:
    IconClockAnimation() = default;
    IconClockAnimation(const IconClockAnimation& other)
        : Component(other), clockHand(other.clockHand), zAngle(other.zAngle) {}

    engine::Ref<engine::Transform> clockHand;
    bool isRunning = false;  // never cleared: a second loop never starts
    float zAngle = 0;        // degrees the next tick turns to: 0, -90, -180, -270, 0, ...

    void RunHandClock();
    engine::Task<> StartAnimation();

  protected:
    void OnEnable() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(clockHand); }

  private:
    std::optional<engine::CancellationTokenSource> cts;
};

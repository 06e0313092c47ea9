#pragma once
// The picture and count of one crown step's reward: beside the crown widget's bar, as the copy that flies
// into the paid-steps counter, and on the crown road map. A component on the icon's object; its tweens
// die with it.
#include <string>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"

namespace engine {
class CanvasGroup;
class Text;
class UiImage;
}  // namespace engine

class MenuCrownIconGift : public engine::Component {
  public:
    engine::Ref<engine::Text> txtCount;
    engine::Ref<engine::UiImage> iconGift;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Vector3 oldPos;  // local position when started

    // The reward's icon at its native size and "x" + count, or readable time for limitless lives and for
    // counts in seconds.
    engine::Task<void> Init(std::string rewardType, int rewardCount, std::string contact);
    // Pops in over 0.25 s with an overshoot, or appears at once.
    engine::Task<void> ShowGift(bool isAnimation);
    void HideGift();
    // Shrinks to 0.2 while it arcs 50 units up and down to the local point (0.25 s), then hides and goes
    // back to oldPos.
    engine::Task<void> FlyGift(engine::Vector3 targetPos);
    engine::UiImage* GetIconGiftImage() const { return iconGift.Get(); }

    // The count text Init writes.
    static std::string CountText(const std::string& rewardType, int rewardCount, const std::string& contact);

  protected:
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

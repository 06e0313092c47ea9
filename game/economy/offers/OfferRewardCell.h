#pragma once
// One reward of an offer card: its icon and its amount ("x3", or the time of limitless lives).
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/economy/OfferData.h"

namespace engine {
class Text;
class Transform;
class UiImage;
}  // namespace engine

class OfferRewardCell : public engine::Component {
  public:
    engine::Ref<engine::UiImage> icon;
    engine::Ref<engine::Text> txtCount;

    void Init(const TypeAmountReward& reward);
    // "x" and the count; the timed types as a time.
    static std::string AmountText(const TypeAmountReward& reward);

    static OfferRewardCell& Build(engine::Transform& parent, float x, float y, float size);
};

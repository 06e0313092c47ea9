#pragma once
// The header's coin flight: a spray of coin images from a reward to the header's coin icon, a haptic tap
// as each lands, the icon's pulse, and a rising "+N". It only animates; the caller adds the coins through
// HeaderUIManager::AddCoin. Idle between flights; a new flight reuses the same images. Main thread only.
#include <functional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

class FlyCoin : public engine::Component {
  public:
    // Each coin's child at index 1 is its sprite, which swells and fades in during the spread.
    std::vector<engine::Ref<engine::Transform>> coinsTF;
    engine::Ref<engine::Transform> coin;  // optional source coin, hidden when the eighth coin leaves
    engine::Ref<engine::Text> txtValueAdd;
    engine::Vector3 starPos;  // the component's own anchored position, recorded at start
    // How far a coin may stray in its opening spread, in canvas units either way.
    float spreadCanvasUnits = 60;

    // Completes after the "+N" text has started and flyDone (may be empty) has run.
    engine::Task<void> FlyToTarget(engine::Transform& startPos, engine::Transform& target, int value,
                                   float duration, std::function<void()> flyDone = {});
    void SetStartPosition(engine::Transform& startPos);
    // Completes once the coin has spread and its flight has started, not when it lands.
    engine::Task<void> StartAnimation(engine::Transform& t, engine::Vector3 start, engine::Vector3 end,
                                      float time, std::function<void()> action);
    void ResetPosition();

  protected:
    void Start() override;

  private:
    void ShowValue(int value);
};

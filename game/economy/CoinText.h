#pragma once
// The header's coin counter: shows the stored balance, counts up to a gain over 0.5 s and shows a spend at
// once; every count ends on the stored balance, which also corrects overlapping changes and direct writes.
// On the counter's text object. Main thread only.
#include "engine/events/EventHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

class CoinText : public engine::Component {
  public:
    engine::Ref<engine::Text> text;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnCoinChanged(int oldValue, int newValue);
    void ShowBalance();

    engine::EventHandle coinHandle;
};

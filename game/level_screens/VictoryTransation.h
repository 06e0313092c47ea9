#pragma once
// The win transition over the board: a banner and bursts of stars. Its timed sequence raises
// ShowFinalPanel at the moment the animation clip would, then the transition releases itself.
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/task/Task.h"
#include "engine/ui/UiImage.h"

class VictoryTransation final : public engine::Component {
  public:
    static constexpr const char* kAddress = "Assets/ZorvResources/UI/Game/Panel/VictoryTransation.prefab";
    // The length of the transition and the moment of its final-panel event.
    static constexpr int kFinalPanelMs = 1200;

    engine::Ref<engine::Transform> banner;
    struct Burst {
        engine::Ref<engine::UiImage> star;
        engine::Vector2 to;
    };
    std::vector<Burst> bursts;

    void ShowFinalPanel();

    static void RegisterPrefab();

  protected:
    void Start() override;

  private:
    engine::Task<void> RunSequence();
};

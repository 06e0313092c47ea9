#pragma once
// The level-complete panel: the stars earned, the caption for them, the time left, and the continue button
// that goes home (or, after the very first level, straight into the next one). Loaded by address into the
// end router.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "engine/ui/Text.h"
#include "game/level_screens/StarWin.h"

class PanelLevelComplete final : public engine::Component {
  public:
    std::vector<engine::Ref<StarWin>> stars;
    std::vector<engine::Ref<engine::GameObject>> txtResult;  // captions for 1, 2 and 3 stars
    engine::Ref<engine::Text> txtTimer;
    engine::Ref<engine::Transform> btnContinue;

    engine::Task<void> ShowComplete(int star, std::string time);
    void ContinueClick();

    static void RegisterPrefab();

  protected:
    void OnDestroy() override;

  private:
    bool continued = false;  // one continue per panel: a double tap shows one advert and changes scene once
};

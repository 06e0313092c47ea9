#pragma once
// The popup that offers a level race: the first start is free, every later one costs a rewarded advert.
// Its template is registered under its address; the popup removes itself when closed. Main thread only.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class PopUpAnimation;

class LevelRacePopUpUnlock : public engine::Component {
  public:
    static constexpr const char* kAddress =
        "Assets/ZorvResources/UI/LevelRacePopUpUnlock/Prefab/LevelRacePopUpUnlockCanvas.prefab";
    static constexpr const char* FreeKey = "LevelRaceFree";

    engine::Ref<engine::GameObject> btnWatchAds;
    engine::Ref<engine::GameObject> btnStart;
    engine::Ref<engine::Text> txtDescription;
    engine::Ref<PopUpAnimation> popUp;

    void StartLevelRaceFreeClick();
    // Without an advert to show nothing happens and the popup stays.
    void WatchAdsClick();
    void ShowLevelRace();
    static void RegisterPrefab();

  protected:
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

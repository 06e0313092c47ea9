#pragma once
// The crown road map: every step of the session's crown track in a scrolling list, passed steps claimed,
// the current one marked, with the session's countdown, the progress towards the current step and its
// reward. Opened and released through UiManager; at most one lives, and while it does the crown widget's
// tap does nothing. Its template is registered under its address.
#include "engine/events/EventHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"

namespace engine {
class RecyclingListView;
class Text;
class UiImage;
}  // namespace engine
class IconClockAnimation;
class MenuCrownIconGift;

class CrownRoadMapManager : public engine::Component {
  public:
    static inline engine::Ref<CrownRoadMapManager> instance;
    static constexpr const char* kAddress =
        "Assets/ZorvResources/UI/CrownChallengeRoadMap/CrownChallengeRoadMap.prefab";

    engine::Ref<engine::RecyclingListView> list;
    engine::Ref<engine::Text> txt_process;
    engine::Ref<engine::Text> txt_time;
    engine::Ref<engine::Text> txt_level;
    engine::Ref<engine::UiImage> fill_bar;
    engine::Ref<IconClockAnimation> iconClockAnimation;
    engine::Ref<MenuCrownIconGift> menuCrownIconGift;

    void ShowCrownProcess();
    void ChangeHandClock();
    void OpenIntroduce();
    void CloseRoadMap();
    static void RegisterPrefab();

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

  private:
    engine::Task<void> FetchMoreItemsFromDataSourceAndUpdate(int count);
    engine::EventHandle secondHandle;
    int shownSecond = -1;
};

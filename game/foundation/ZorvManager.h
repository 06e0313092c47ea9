#pragma once
// The overlay above every scene for the whole run: the loading veil, the full-screen input blocker, the
// app-wide notice popup, the splash behind which every scene change after start-up happens, the events that
// ask the visible UI to step aside for full-screen sequences, and the cached OS API level. Lives in the
// loading scene and survives scene loads; the first one made is the instance, a later one stays alive
// beside it unused. Main thread only.
#include <functional>
#include <string>

#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/foundation/ChangeSceneSplash.h"
#include "game/foundation/ShopPopupNoti.h"

class ZorvManager : public engine::Component {
  public:
    static inline engine::Ref<ZorvManager> Instance;
    // The advert controller sits above the foundation and hooks its banner hide here.
    static inline std::function<void()> hideBanner;

    engine::Ref<engine::GameObject> loading;    // shown while an advert or a purchase is pending
    engine::Ref<engine::GameObject> blockMask;  // takes every tap while shown
    engine::Ref<ChangeSceneSplash> changeSceneSplash;
    engine::Ref<ShopPopupNoti> shopPopupNoti;
    engine::Event<> onHideAllUI;  // before a full-screen sequence
    engine::Event<> onShowAllUI;  // after it
    int sdkLevel = 0;

    // --- veil and blocker; neither counts: one hide undoes any number of shows
    void ShowBlockUI();
    void HideBlockUI();
    void ShowLoading();
    void HideLoading();

    // --- notice popup; a second call replaces the first's texts and action
    void ShowPopupNoti(const std::string& title, const std::string& content, std::function<void()> onClose);

    // --- scene changes
    // Covers the screen with the splash, then loads the scene; completes once the new scene is in place. A
    // call while another change is under way is ignored with a log line.
    engine::Task<void> LoadSceneSplash(std::string sceneName);
    // The arriving scene's call once it is ready: uncovers it and runs action as the logo vanishes. Nothing
    // happens (and action is dropped) while the splash is not showing.
    void HideSceneSplash(std::function<void()> action);
    // Covers the screen without a scene change.
    engine::Task<void> ShowSplash(std::function<void()> action);
    bool IsSplashActive() const;
    bool IsChangingScene() const { return changingScene; }

    // The OS API level, read from the platform once per run.
    int GetSDKLevel();

  protected:
    void Awake() override;

  private:
    void SetActive(engine::Ref<engine::GameObject>& object, bool active);

    bool changingScene = false;
};

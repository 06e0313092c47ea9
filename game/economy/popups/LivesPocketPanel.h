#pragma once
// The lives popup: the count and its status, one life for 30 coins or for a rewarded advert, the way to
// the daily free lives, and a notice bubble for what cannot be bought. Opens from the header's lives
// widget and from the play gates; one at a time; destroyed when it closes. Main thread only.
#include <string>

#include "engine/events/EventHandle.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/foundation/Singleton.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine
class PopUpAnimation;

class LivesPocketPanel : public Singleton<LivesPocketPanel> {
  public:
    static constexpr int kLifePrice = 30;
    static constexpr const char* kAddress = "Assets/ZorvResources/UI/Shared/LivesPocketPanel.prefab";

    engine::Ref<engine::Text> txtCurrentLife;
    engine::Ref<engine::Text> txtLifeStatus;
    engine::Ref<engine::GameObject> txtYourPocketFull;
    engine::Ref<engine::Text> txtTimeToNextLife;
    engine::Ref<engine::GameObject> imgHeart;
    engine::Ref<engine::GameObject> lifePack;  // the buy-a-life offer
    engine::Ref<engine::CanvasGroup> cvgPopupNoti;
    engine::Ref<PopUpAnimation> popUp;
    bool isShowing = false;
    bool isShowFreeLivePopUp = false;

    void LifeChange(int life);
    void CheckStatus();
    void AddLife();
    void WatchAds();
    // Ignored while a notice shows.
    engine::Task<void> ShowPopupNoti(std::string text);
    void CloseClick();
    engine::Task<void> ShowFreeLivePopUp();

    // Registers the popup's template under kAddress.
    static void RegisterPrefab();

  protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

  private:
    static bool OnHomeScreen();
    // The first rules of both offers; true when a notice answered instead.
    bool RefusedWithNotice();

    engine::EventHandle increased, decreased, ended;
};

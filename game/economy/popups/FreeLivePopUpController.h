#pragma once
// The daily free lives: one item per life left in today's stock (Configs::CurrentFreeLive), all free but
// the last, which costs a rewarded advert. A taken life flies as a heart to the header's lives widget and
// is added there, together with the stock's decrease. The first instance to wake is the instance.
// Main thread only.
#include <vector>

#include "engine/events/EventHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
class Transform;
}  // namespace engine
class PopUpAnimation;
class SimpleNotifiController;
class FreeLivePopUpController;

class FreeLivePopUpItem : public engine::Component {
  public:
    engine::Ref<engine::CanvasGroup> itemCanvasGroup;
    engine::Ref<engine::Button> btn_claim_free;
    engine::Ref<engine::Button> btn_claim_ad;
    engine::Ref<engine::Transform> heartTF;
    engine::Ref<engine::Transform> itemTF;
    bool isClamed = false;

    void ClaimFreeLive();
    void ClaimAd();
    engine::Task<void> ClaimLive();

  protected:
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

  private:
    // Full lives, limitless time, or enough hearts already on their way: the toast instead.
    bool RefusedAsFull();

    engine::EventHandle freeClick, adClick;
};

// The badge with the number of free lives left today; hidden at none. Refreshed when it starts and on
// every change of the lives.
class CountFreeLiveTextController : public engine::Component {
  public:
    engine::Ref<engine::Text> txtTotalFreeLive;  // its parent object is the badge

    void UpdateTotalFreeLiveText();

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::EventHandle changed;
};

class FreeLivePopUpController : public engine::Component {
  public:
    static inline engine::Ref<FreeLivePopUpController> instance;
    static constexpr const char* kAddress = "Assets/ZorvResources/UI/FreeLives/FreeLivePopUp.prefab";
    // Hearts between a claim and their landing; they count as lives for the full-pocket refusal.
    static inline int heartsInFlight = 0;

    engine::Ref<engine::GameObject> pre_live_popup_item;
    engine::Ref<engine::Transform> freeLivePopUpItemsParent;
    std::vector<engine::Ref<FreeLivePopUpItem>> freeLivePopUpItems;
    engine::Ref<SimpleNotifiController> simpleNotifiController;
    engine::Ref<PopUpAnimation> popUp;

    void InitFreeLivePopUp();
    // One life out of today's stock; with none left only a log line.
    static void UseFreeItem();
    void ShowMaxLiveNotifi();
    void CloseFreeLivePopUp();
    static void RegisterPrefab();

  protected:
    void Awake() override;
    void Start() override;
};

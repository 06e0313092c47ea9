#pragma once
// The header bar of the home and level screens: the coin widget (the wallet's counter), the lives widget,
// the avatar and the settings and shop buttons; and the wallet's one write path, AddCoin. Popups above the
// header raise its widgets over their dimming. A Singleton; main thread only.
#include <functional>
#include <string>

#include "engine/events/Event.h"
#include "engine/events/EventHandle.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/foundation/Singleton.h"

namespace engine {
class Canvas;
class CanvasGroup;
class Transform;
class UiImage;
}  // namespace engine

class FlyCoin;

class HeaderUIManager : public Singleton<HeaderUIManager> {
  public:
    // Old and new coin count after each change through AddCoin.
    static inline engine::Event<int, int> onCoinChanged;
    // The avatar id the player picked.
    static inline engine::Event<int> onAvatarChange;
    // Whether the level screen shows its time-up panel, during which Show does nothing; the level screens
    // set it. Empty: never.
    static inline std::function<bool()> isTimeUpPanelShowing;
    // Opens the lives popup; the popups set it. Empty: the button does nothing.
    static inline std::function<void()> openLivesPopup;
    // Opens the shop of the current screen; the shop sets it. Empty: nothing opens.
    static inline std::function<void()> openShop;
    // Opens the player's profile from the avatar; the profile sets it. Empty: the avatar does nothing.
    static inline std::function<void()> openProfile;

    engine::Ref<engine::CanvasGroup> main;
    engine::Ref<engine::Transform> coinPack;  // its child at index 1 is the coin icon
    engine::Ref<engine::Transform> lifePack;  // also where flying lives land
    engine::Ref<FlyCoin> flyCoin;
    engine::Ref<engine::UiImage> imgAvatar;
    bool isShow = true;

    // Configs::Coin += amount (signed) at once, then onCoinChanged; the sum stops at the int range's ends.
    // The duration is the counter's animation time and plays no part in the write.
    static void AddCoin(int amount, float duration = 0.5f);

    // Fades the bar in over 0.25 s; nothing while shown or while the time-up panel shows.
    void Show();
    // Fades it out over 0.25 s, then deactivates it; isShow stays true until the fade ends.
    void Hide();
    // The coin icon's pulse that goes with a coin flight: one beat per coin but one, from 950 ms on.
    engine::Task<void> IconCoinAnim();
    // Raise the coin and lives widgets (or the lives widget alone) above popup dimming and put them back.
    void HightLightShop();
    void UnHightLightShop();
    void HightLightLive();
    void UnHightLightLive();
    void ShowLivePocketClick();

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    // A widget's own canvas and the sorting it had before the first highlight.
    struct Raised {
        engine::Ref<engine::Canvas> canvas;
        bool taken = false;
        bool overrideSorting = false;
        int order = 0;
        std::string layer;
    };
    void Take(Raised& raised, engine::Transform* widget);
    void Raise(Raised& raised, engine::Transform* widget);
    static void Restore(Raised& raised);

    // The picture of the stored avatar id.
    void ShowAvatar();

    Raised coinRaised;
    Raised lifeRaised;
    engine::EventHandle avatarHandle;
};

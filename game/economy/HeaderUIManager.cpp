/*
 * Runs the header bar once it is built: it changes the wallet, fades the bar in and out, pulses
 * the coin icon and lifts the coin and lives widgets above popups. AddCoin is static and needs no
 * bar; it reports through onCoinChanged. The highlights work on a saved record: Take stores a
 * widget's sorting, Raise overrides it and Restore writes it back. Widgets are held by Ref and
 * checked before use, so a bar with parts left out still works.
 */
#include "game/economy/HeaderUIManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "game/economy/FlyCoin.h"
#include "game/foundation/Configs.h"
#include "game/foundation/ResourceSpite.h"
#include "game/foundation/UserInfo.h"

void HeaderUIManager::AddCoin(int amount, float) {
    const int old = Configs::Coin;
    // The wallet has no bounds of its own, but the sum must not leave the int range.
    const std::int64_t sum = static_cast<std::int64_t>(old) + amount;
    // With 2,147,483,000 coins, adding 1,000 would pass 2,147,483,647; the 64-bit sum holds the
    // true total and the clamp stops it at that limit.
    Configs::Coin = static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // Listeners get the stored count, so after a clamp the difference between new and old is
    // smaller than the amount.
    onCoinChanged.Invoke(old, Configs::Coin);
}

void HeaderUIManager::Start() {
    // Records the resting sorting before a popup changes it; Raise makes the same call for a
    // highlight that comes earlier.
    Take(coinRaised, coinPack.Get());
    Take(lifeRaised, lifePack.Get());
}

void HeaderUIManager::OnEnable() {
    // Catches up with an avatar picked while the bar was disabled and not subscribed.
    ShowAvatar();
    // The id in the event is ignored and ShowAvatar reads UserInfo::avatar, so whoever raises the
    // event must store the new id first.
    avatarHandle = onAvatarChange.Add([this](int) { ShowAvatar(); });
}

void HeaderUIManager::OnDisable() {
    // The event is static and outlives the bar; a handler left in it would call into a destroyed
    // object.
    onAvatarChange.Remove(avatarHandle);
}

void HeaderUIManager::ShowAvatar() {
    engine::UiImage* image = imgAvatar.Get();
    if (!image) return;
    if (std::shared_ptr<engine::Sprite> sprite = ResourceSpite::Avatar(UserInfo::avatar)) {
        image->SetSprite(std::move(sprite));
        image->SetType(engine::ImageType::Simple);
        // Clears the placeholder's colour, which would tint the picture.
        image->SetColor(engine::Color::White());
    }
}

void HeaderUIManager::Show() {
    if (isShow || (isTimeUpPanelShowing && isTimeUpPanelShowing())) return;
    isShow = true;
    GetGameObject().SetActive(true);
    if (engine::Transform* coins = coinPack.Get()) coins->GetGameObject().SetActive(true);
    if (engine::Transform* lives = lifePack.Get()) lives->GetGameObject().SetActive(true);
    if (engine::CanvasGroup* group = main.Get()) {
        // Stops a fade still under way, so that two tweens do not pull the alpha in different
        // directions.
        engine::Tweens::Kill(*group);
        engine::UiTweens::Fade(*group, 1, 0.25f);
    }
}

void HeaderUIManager::Hide() {
    if (!isShow) return;
    // The two widgets vanish at once; the fade is for the rest of the bar.
    if (engine::Transform* coins = coinPack.Get()) coins->GetGameObject().SetActive(false);
    if (engine::Transform* lives = lifePack.Get()) lives->GetGameObject().SetActive(false);
    engine::Ref<HeaderUIManager> self(this);
    auto hidden = [self] {
        if (!self) return;
        self->isShow = false;
        self->GetGameObject().SetActive(false);
    };
    if (engine::CanvasGroup* group = main.Get()) {
        engine::Tweens::Kill(*group);
        engine::UiTweens::Fade(*group, 0, 0.25f).OnComplete(hidden);
    } else {
        hidden();
    }
}

engine::Task<void> HeaderUIManager::IconCoinAnim() {
    engine::Ref<HeaderUIManager> self(this);
    co_await engine::Delay(950);
    // Looked up again before each step, since the bar or its coin widget may be destroyed during a
    // wait.
    auto icon = [self]() -> engine::Transform* {
        engine::Transform* coins = self ? self->coinPack.Get() : nullptr;
        return coins && coins->GetChildCount() > 1 ? &coins->GetChild(1) : nullptr;
    };
    // Eight coins give 7 beats: passes 0 to 6 swell to 1.45 and shrink back in 0.15 s each, and
    // pass 7 eases to 1 and ends. Without coins just that last pass runs.
    const int beats = self && self->flyCoin ? static_cast<int>(self->flyCoin->coinsTF.size()) - 1 : 0;
    for (int i = 0; i <= beats; ++i) {
        // The last step only settles the icon at its size.
        for (float scale : {i < beats ? 1.45f : 1.0f, 1.0f}) {
            engine::Transform* t = icon();
            if (!t) co_return;
            engine::Task<> step = engine::Tweens::Scale(*t, scale, 0.075f).AwaitCompletion();
            co_await step;
            if (i == beats) co_return;
        }
    }
}

void HeaderUIManager::Take(Raised& raised, engine::Transform* widget) {
    // Records once: a second record made while the widget is raised would save the raised sorting
    // as the one to go back to.
    if (raised.taken || !widget) return;
    engine::GameObject& g = widget->GetGameObject();
    engine::Canvas* canvas = g.GetComponent<engine::Canvas>();
    if (!canvas) {
        canvas = &g.AddComponent<engine::Canvas>();
        // Goes with the new canvas so that the widget's buttons keep taking taps there.
        g.AddComponent<engine::GraphicRaycaster>();
    }
    raised.canvas = canvas;
    raised.overrideSorting = canvas->GetOverrideSorting();
    raised.order = canvas->GetSortingOrder();
    raised.layer = canvas->GetSortingLayerName();
    raised.taken = true;
}

void HeaderUIManager::Raise(Raised& raised, engine::Transform* widget) {
    Take(raised, widget);
    if (engine::Canvas* canvas = raised.canvas.Get()) {
        canvas->SetOverrideSorting(true);
        canvas->SetSortingLayerName("Vfx");
        canvas->SetSortingOrder(1);
    }
}

// Does nothing for a widget that was not taken, as its canvas reference is still empty.
void HeaderUIManager::Restore(Raised& raised) {
    if (engine::Canvas* canvas = raised.canvas.Get()) {
        canvas->SetOverrideSorting(raised.overrideSorting);
        canvas->SetSortingLayerName(raised.layer);
        canvas->SetSortingOrder(raised.order);
    }
}

void HeaderUIManager::HightLightShop() {
    Raise(coinRaised, coinPack.Get());
    Raise(lifeRaised, lifePack.Get());
}

void HeaderUIManager::UnHightLightShop() {
    Restore(coinRaised);
    Restore(lifeRaised);
}

// Shares lifeRaised with the shop highlight and keeps no count, so the first un-highlight of
// either kind lowers the lives widget.
void HeaderUIManager::HightLightLive() {
    Raise(lifeRaised, lifePack.Get());
}

void HeaderUIManager::UnHightLightLive() {
    Restore(lifeRaised);
}

void HeaderUIManager::ShowLivePocketClick() {
    if (openLivesPopup) openLivesPopup();
}

/*
 * Handles a bottom bar button's tap and animates its two looks. A tap on another page goes through
 * an interstitial request, whose callback asks the bar to move to this button's index. The
 * selected and normal looks crossfade two icons and restyle the caption, and each first kills the
 * tweens the other may have left running.
 */
#include "game/home/BottomButton.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "game/economy/LifeManager.h"
#include "game/foundation/Configs.h"
#include "game/home/SelectHolder.h"
#include "game/services/EventData_AdInteraction.h"
#include "game/services/EventData_ShopOpen.h"
#include "game/services/IronSourceController.h"
#include "game/services/LogEventTracking.h"

namespace {

const engine::Color kNormalOutline{0x79 / 255.f, 0x36 / 255.f, 0xcf / 255.f};

}  // namespace

void BottomButton::OnButtonClick() {
    // Logged ahead of the page test, so a tap on the shop button counts even when its page is
    // already open.
    if (logsShopVisit) log_shop_visit();
    SelectHolder* bar = SelectHolder::Instance();
    if (!bar || index == bar->currentPage) return;
    // The advert controller receives this as a callback, so the button is held by a Ref and tested
    // before use.
    engine::Ref<BottomButton> self(this);
    auto select = [self] {
        if (self) self->SlectPage();
    };
    IronSourceController* ads = IronSourceController::instance.Get();
    // With no advert controller the page opens at once.
    if (!ads) {
        select();
        return;
    }
    EventData_AdInteraction record;
    record.Placement = placement;
    record.Ad_format = ad_format::Interstitial;
    ads->ShowAdsFull(record, select);
}

void BottomButton::SlectPage() {
    if (SelectHolder* bar = SelectHolder::Instance()) bar->MoveXanh(index);
}

void BottomButton::SetSelect() {
    if (engine::CanvasGroup* icon = iconSelect.Get()) {
        engine::Transform& t = icon->GetTransform();
        engine::Tweens::Kill(t);
        engine::Tweens::Kill(*icon);
        // The icon starts from 0.8 each time, so the pop to 1.1 looks the same even if it
        // interrupts a shrink.
        t.SetLocalScale({0.8f, 0.8f, 0});
        engine::UiTweens::Fade(*icon, 1, 0.25f);
        engine::Tweens::Scale(t, 1.1f, 0.4f).SetEase(engine::Ease::OutBack, 6);
    }
    if (engine::UiImage* normal = iconDeSelect.Get()) {
        engine::Tweens::Kill(*normal);
        engine::UiTweens::Fade(*normal, 0, 0.1f);
    }
    if (engine::Text* caption = txt_lable.Get()) {
        engine::Tweens::Kill(*caption);
        engine::UiTweens::Color(*caption, selectedColor, 0.1f);
        caption->SetOutlineWidth(0);
    }
}

void BottomButton::SetNormal() {
    if (engine::CanvasGroup* icon = iconSelect.Get()) {
        engine::Tweens::Kill(icon->GetTransform());
        engine::Tweens::Kill(*icon);
        engine::Tweens::Scale(icon->GetTransform(), 0.8f, 0.25f);
        engine::UiTweens::Fade(*icon, 0, 0.25f);
    }
    if (engine::UiImage* normal = iconDeSelect.Get()) {
        engine::Tweens::Kill(*normal);
        // Delay and fade end at 0.2 s, just before the selected icon is gone at 0.25 s.
        engine::UiTweens::Fade(*normal, 1, 0.15f).SetDelay(0.05f);
    }
    if (engine::Text* caption = txt_lable.Get()) {
        // Stops SetSelect's colour tween, which would otherwise go on overwriting the white set
        // next.
        engine::Tweens::Kill(*caption);
        caption->SetColor(engine::Color::White());
        caption->SetOutlineColor(kNormalOutline);
        caption->SetOutlineWidth(0.25f);
    }
}

void BottomButton::log_shop_visit() {
    EventData_ShopOpen open;
    // LevelIndex counts from 0, so index 11 is reported as level 12.
    open.Level = Configs::LevelIndex + 1;
    if (LifeManager* lives = LifeManager::Instance.Get()) open.NumLives = lives->currentEnergy;
    open.SetAction(EventShopAction::click_home);
    LogEventTracking::TrackEvent_ShopOpen(open);
}

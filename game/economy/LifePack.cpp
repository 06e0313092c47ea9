/*
 * Draws the state of the lives service into the widget's texts and icons. OnEnable subscribes to
 * the service's events and draws the current state once; from then on each event leads to a
 * handler that switches parts on or off or rewrites a text. The limitless view takes precedence:
 * while limitless time is left, UpdateEnergy does not touch the count. Both countdowns share
 * txtLifeTime.
 */
#include "game/economy/LifePack.h"

#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/economy/LifeManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/TGlobal.h"

namespace {
// Both overloads accept null, so a widget without one of its parts still works.
void SetActive(engine::GameObject* g, bool active) {
    if (g) g->SetActive(active);
}
void SetActive(engine::Text* t, bool active) {
    if (t) t->GetGameObject().SetActive(active);
}
}  // namespace

void LifePack::OnEnable() {
    if (LifeManager* lives = LifeManager::Instance.Get()) {
        increased = lives->OnEnergyIncreased.Add([this](int n) { UpdateEnergy(n); });
        decreased = lives->OnEnergyDecreased.Add([this](int n) { UpdateEnergy(n); });
        decreasedAnim = lives->OnEnergyDecreased.Add([this](int n) { DescreaseAnim(n); });
        timeChange = lives->OnTimeChange.Add([this](int s) { UpdateTimeGUI(s); });
        limitlessChange = lives->OnTimeLimitlessChange.Add([this](float s) { UpdateTimeLimitless(s); });
        limitlessAdded = lives->OnAddLimitlessTime.Add([this] { AddAndTurnOnLimitlessTime(); });
        limitlessEnded = lives->OnEndLimitlessTime.Add([this] { EndLimitlessTime(); });
        // Events raised while the widget was disabled never reached it, so the count is drawn once
        // by hand.
        UpdateEnergy(lives->currentEnergy);
    }
    // Runs after UpdateEnergy so that the limitless view has the last word. The key is the stamp
    // LifeManager keeps while limitless time lasts.
    if (engine::Prefs::HasKey("LimitlessTime")) AddAndTurnOnLimitlessTime();
}

void LifePack::OnDisable() {
    // Without the service there are no events left to unsubscribe from.
    LifeManager* lives = LifeManager::Instance.Get();
    if (!lives) return;
    lives->OnEnergyIncreased.Remove(increased);
    lives->OnEnergyDecreased.Remove(decreased);
    lives->OnEnergyDecreased.Remove(decreasedAnim);
    lives->OnTimeChange.Remove(timeChange);
    lives->OnTimeLimitlessChange.Remove(limitlessChange);
    lives->OnAddLimitlessTime.Remove(limitlessAdded);
    lives->OnEndLimitlessTime.Remove(limitlessEnded);
}

void LifePack::ShowFullOrTimer(bool full) {
    SetActive(textFull.Get(), full);
    SetActive(txtLifeTime.Get(), !full);
}

void LifePack::UpdateEnergy(int value) {
    LifeManager* lives = LifeManager::Instance.Get();
    if (lives && lives->currentLimitlessEnergyTime() > 0) {
        SetActive(textFull.Get(), false);
        return;
    }
    ShowFullOrTimer(value >= Configs::maxLife);
    if (engine::Text* t = txtLife.Get()) t->SetText(std::to_string(value));
}

void LifePack::AddAndTurnOnLimitlessTime() {
    SetActive(infinity.Get(), true);
    SetActive(txtLife.Get(), false);
    SetActive(textFull.Get(), false);
    SetActive(txtLifeTime.Get(), true);
}

void LifePack::EndLimitlessTime() {
    engine::Prefs::DeleteKey("LimitlessTime");
    SetActive(infinity.Get(), false);
    SetActive(txtLife.Get(), true);
    const LifeManager* lives = LifeManager::Instance.Get();
    // Only visibility changes here. When the countdown runs out, the service raises
    // OnEnergyIncreased right afterwards, and that rewrites the number.
    ShowFullOrTimer(lives && lives->currentEnergy >= Configs::maxLife);
}

void LifePack::UpdateTimeGUI(int time) {
    engine::Text* t = txtLifeTime.Get();
    if (!t) return;
    // The event carries the seconds gone by, the label shows those to go. 59 left takes the short
    // form, 90 minutes and seconds, 3600 or more also hours.
    const int left = Configs::lifeRegenInterval - time;
    if (left < 60)
        t->SetText(TGlobal::ConvertTimeToString(static_cast<float>(left)));
    else
        t->SetText(
            TGlobal::SecondToHour(static_cast<float>(left), left >= 3600 ? "hh\\:mm\\:ss" : "mm\\:ss"));
}

void LifePack::UpdateTimeLimitless(float timer) {
    if (engine::Text* t = txtLifeTime.Get()) t->SetText(TGlobal::ConvertTimeToString(timer));
}

void LifePack::DescreaseAnim(int) {
    engine::Text* t = txtDecreased.Get();
    if (!t) return;
    auto* rect = t->GetComponent<engine::RectTransform>();
    if (!rect) return;
    // A second spend within half a second finds the first flight still running; its tweens must
    // end before position and alpha are reset, or they would keep pulling on both.
    engine::Tweens::Kill(*rect);
    engine::Tweens::Kill(*t);
    rect->SetAnchoredPosition({-138.6f, -5});
    t->GetGameObject().SetActive(true);
    t->SetColor(t->GetColor().WithAlpha(1));
    engine::UiTweens::AnchorPos(*rect, {-163.7f, -94.2f}, 0.5f);
    // The object stays active at alpha 0, which is why the next run has to restore the alpha.
    engine::UiTweens::Fade(*t, 0, 0.5f);
}

/*
 * Builds the goal labels, changes their counts as objects enter or leave the bar, and runs the end
 * of a level that has a quest item. ShowQuestItem darkens the screen, hides the ordinary labels
 * and, after half a second, hands over to the quest label, whose callback calls ReceiveItem;
 * without a quest label it goes there directly. ReceiveItemAsync then raises the win through
 * LevelHudLink::onEndGame. Both coroutines hold a Ref to the controller and stop if it is gone
 * after a wait.
 */
#include "game/gameplay/TargetLabelController.h"

#include "engine/scene/SceneManager.h"
#include "engine/task/Awaitables.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/VibrationController.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelHudLink.h"
#include "game/gameplay/MatchObject.h"
#include "game/services/TrackingMatchAction.h"

namespace {
engine::Tween FadeImage(engine::UiImage& image, float alpha, float duration) {
    engine::Ref<engine::UiImage> ref(image);
    return engine::Tweens::ToAlpha(
        image, [ref] { return ref ? ref->GetColor() : engine::Color{}; },
        [ref](engine::Color c) {
            if (ref) ref->SetColor(c);
        },
        alpha, duration);
}
}  // namespace

void TargetLabelController::Awake() {
    if (!instance) instance = this;
}

void TargetLabelController::InitData(const std::vector<MatchObjectData>& matchObjectDatas) {
    engine::GameObject* prefab = labelPrefab.Get();
    if (!prefab) return;
    // Without a layout the labels become children of the controller's own object.
    engine::Transform* parent = layout ? layout.Get() : &GetTransform();
    for (const MatchObjectData& entry : matchObjectDatas) {
        if (entry.typeOfObject().empty()) continue;
        engine::GameObject& made = engine::Instantiate(*prefab, parent);
        made.SetActive(true);
        LabelObjectTarget* label = made.GetComponent<LabelObjectTarget>();
        if (!label) continue;
        label->InitData(entry);
        // Added after InitData, because UpdateUI finds a label by its type.
        labelObjectTargets.push_back(label);
        if (TrackingMatchAction* tracking = TrackingMatchAction::Instance())
            tracking->targetTypes.push_back(label->type);
    }
}

void TargetLabelController::UpdateUI(const MatchObject& matchObject, int value) {
    for (const auto& label : labelObjectTargets) {
        if (label && label->type == matchObject.type) {
            label->UpdateCount(value);
            // Stops at the first match: if two goals shared a type, only the earlier label would
            // change.
            return;
        }
    }
}

engine::Task<void> TargetLabelController::ShowQuestItem() {
    engine::Ref<TargetLabelController> self(this);
    if (engine::UiImage* panel = blackPanel.Get()) {
        panel->GetGameObject().SetActive(true);
        FadeImage(*panel, 0.4f, 0.35f);
    }
    for (const auto& label : labelObjectTargets) {
        if (!label) continue;
        // Should several labels be quest items, the last one is kept for the reveal.
        if (label->isQuestItem)
            questItem = label;
        else
            label->HideObject();
    }
    co_await engine::Delay(500);
    if (!self) co_return;
    VibrationController::Haptic();
    if (SoundController* sound = SoundController::instance.Get())
        sound->LoadAddressableSFX(SfxClip::sfx_found_new_item).Forget();
    LabelObjectTarget* quest = questItem.Get();
    if (GameManager* session = GameManager::instance.Get())
        if (quest) session->eventData_Match.ItemReceived = quest->type;
    if (!quest) {
        ReceiveItem();
        co_return;
    }
    quest->ShowQuestObject([self] {
        if (!self) return;
        if (engine::UiImage* panel = self->blackPanel.Get()) {
            // The panel can disappear during the 0.3 second fade, so the callback tests its own
            // Ref before switching it off.
            engine::Ref<engine::UiImage> p(panel);
            FadeImage(*panel, 0, 0.3f).OnComplete([p] {
                if (p) p->GetGameObject().SetActive(false);
            });
        }
        // The found-item popup comes with the popups; until then the item is received at once, so the
        // win screen still opens.
        self->ReceiveItem();
    });
}

void TargetLabelController::ReceiveItem() {
    ReceiveItemAsync().Forget();
}

engine::Task<void> TargetLabelController::ReceiveItemAsync() {
    engine::Ref<TargetLabelController> self(this);
    // With no quest label, or one without an image, nothing is awaited and the win is raised at
    // once.
    if (LabelObjectTarget* quest = questItem.Get()) {
        quest->FadeIcon(0, 0.25f);
        if (quest->img)
            co_await engine::Tweens::Scale(quest->img->GetTransform(), 0.5f, 0.2f).AwaitCompletion();
    }
    if (!self) co_return;
    LevelHudLink::onEndGame.Invoke(EndGameType::Win);
}

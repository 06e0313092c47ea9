/*
 * Builds, runs and removes the overlay that points at the home screen's Play button.
 * RegisterPrefab gives the asset catalog a builder for it; on a loaded instance RunTut lifts the
 * button and shows the darkening and the hand, and HideThis takes both back and releases the
 * instance. RunTut and HideThis each ask btnPlay for the button, so no pointer to it is kept
 * between them.
 */
#include "game/story/TutorialStartNewGame.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/CanvasModify.h"
#include "game/story/TutorialOverlay.h"

void TutorialStartNewGame::Awake() {
    // The first live instance keeps the slot; a later one leaves it alone.
    if (instance) return;
    instance = this;
    engine::Log::Write("set instance TutorialStartNewGame");
}

void TutorialStartNewGame::Start() {
    StartAplyCanvas();
}

engine::Task<void> TutorialStartNewGame::RunTut() {
    engine::Log::Write("RunTut");
    engine::GameObject* play = btnPlay ? btnPlay() : nullptr;
    if (play) play->AddComponent<CanvasModify>().HightLight();
    if (bg) ShowHighlight(*bg);
    // The hand is a child of bg, so it fades in and out with the darkening. Without a Play button
    // it still shows and pulses, at its template position.
    if (hand) {
        hand->GetGameObject().SetActive(true);
        if (play)
            if (auto* rect = play->GetComponent<engine::RectTransform>()) {
                // Below and right of the button, the finger on its lower edge.
                TutorialOverlay::PlaceAtScreenPoint(*hand, TutorialOverlay::ScreenCentre(*rect));
                // In the parent's units: a button centred at (540, 480) puts the hand at (610,
                // 370).
                hand->SetAnchoredPosition(hand->GetAnchoredPosition() + engine::Vector2{70, -110});
            }
        TutorialOverlay::Pulse(hand->GetTransform());
    }
    co_return;
}

void TutorialStartNewGame::HideThis() {
    HideThisAsync().Forget();
}

engine::Task<void> TutorialStartNewGame::HideThisAsync() {
    // The home scene may go during the fade and take this object with it; self tells, before
    // members are used again.
    engine::Ref<TutorialStartNewGame> self(this);
    if (engine::GameObject* play = btnPlay ? btnPlay() : nullptr)
        if (CanvasModify* lift = play->GetComponent<CanvasModify>()) lift->DissableCanvas();
    if (bg) {
        // Only a fade from here: the next tap goes to what comes after Play.
        bg->SetBlocksRaycasts(false);
        co_await HideHighlight(*bg);
    }
    if (!self) co_return;
    HideMaskTopBottom();
    AddressablesManager::ReleaseInstance(engine::Ref<engine::GameObject>(GetGameObject()));
}

void TutorialStartNewGame::RegisterPrefab() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    assets->Catalog().RegisterPrefab(std::string("Assets/ZorvResources/Tutorials/") + kName + ".prefab", [] {
        auto root = TutorialOverlay::Root(kName);
        auto& tutorial = root->AddComponent<TutorialStartNewGame>();
        engine::CanvasGroup& bg = TutorialOverlay::Group("bg", root->GetTransform());
        TutorialOverlay::Darkening("Darkening", bg.GetTransform(), 0.75f);
        TutorialOverlay::Caption(bg.GetTransform(), {0, 260}, "tut_play");
        engine::RectTransform& hand = TutorialOverlay::Hand(bg.GetTransform(), {0, 0});
        // Stays hidden until RunTut has placed it, so it is not seen at the template's (0, 0).
        hand.GetGameObject().SetActive(false);
        tutorial.bg = bg;
        tutorial.hand = hand;
        return root;
    });
}

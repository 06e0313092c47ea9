/*
 * Plays the short win animation and then hands over to the win panel. RegisterPrefab puts a
 * builder in the asset catalog, which creates the banner small and stacks six stars on its centre,
 * with their targets kept in bursts. Start springs the banner to full size, sends the stars out
 * and starts a timed sequence, at whose end ShowFinalPanel asks PanelEndGame for the win panel and
 * releases this object.
 */
#include "game/level_screens/VictoryTransation.h"

#include "engine/assets/AssetSystem.h"
#include "engine/task/Awaitables.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/VibrationController.h"
#include "game/level_screens/PanelEndGame.h"

void VictoryTransation::Start() {
    if (SoundController* sound = SoundController::instance.Get())
        sound->LoadAddressableSFX(SfxClip::sfx_complete_level).Forget();
    if (banner) engine::Tweens::Scale(*banner, 1, 0.45f).SetEase(engine::Ease::OutBack);
    for (const Burst& b : bursts) {
        engine::UiImage* star = b.star.Get();
        if (!star) continue;
        if (auto* rect = star->GetGameObject().GetComponent<engine::RectTransform>())
            engine::UiTweens::AnchorPos(*rect, b.to, 0.6f).SetEase(engine::Ease::OutCubic);
        // The fade waits for the 0.6 s flight to finish, so a star is gone 1.1 s after the start.
        engine::UiTweens::Fade(*star, 0, 0.5f).SetDelay(0.6f);
    }
    RunSequence().Forget();
}

engine::Task<void> VictoryTransation::RunSequence() {
    engine::Ref<VictoryTransation> self(this);
    // The token ties the wait to this object: if it is destroyed early, the wait is cancelled and
    // no win panel is opened from here.
    co_await engine::Delay(kFinalPanelMs, GetDestroyCancellationToken());
    if (self) self->ShowFinalPanel();
}

void VictoryTransation::ShowFinalPanel() {
    VibrationController::Haptic();
    if (PanelEndGame* router = PanelEndGame::instance.Get()) router->ShowWinPanel().Forget();
    // Releasing comes last, since it gives up the object this method is running on.
    AddressablesManager::ReleaseInstance(engine::Ref<engine::GameObject>(GetGameObject()));
}

void VictoryTransation::RegisterPrefab() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    // Without an asset system there is no catalog to register in, so the call does nothing.
    if (!assets) return;
    assets->Catalog().RegisterPrefab(kAddress, [] {
        std::unique_ptr<engine::GameObject> root = PopUpShell::Root("VictoryTransation", false);
        auto& transition = root->AddComponent<VictoryTransation>();
        engine::Transform& t = root->GetTransform();

        engine::RectTransform& banner = PopUpShell::Rect("Banner", t, {0, 120}, {980, 220});
        UiSprites::Apply(banner.GetGameObject().AddComponent<engine::UiImage>(), UiSprites::Ribbon);
        PopUpShell::Label("TxtWin", banner.GetTransform(),
                          TGlobal::GetLocalizedString("Zorv", "level_complete"), {0, 16}, {700, 120}, 84);
        // Start grows the banner from this fifth of its size to 1; at full size from the beginning
        // there would be no growth to see.
        banner.GetTransform().SetLocalScale({0.2f, 0.2f, 1});
        transition.banner = banner.GetTransform();
        // Stars burst out around the banner and fade.
        const engine::Vector2 points[6] = {{-420, 330},  {0, 420},  {420, 330},
                                           {-380, -120}, {0, -200}, {380, -120}};
        for (const engine::Vector2& p : points) {
            // Each star starts at the banner's centre, {0, 120}, and p is where it ends: the
            // first, {-420, 330}, flies 420 to the left and 210 up.
            engine::UiImage& star = PopUpShell::Image("Star", t, UiSprites::Star, {0, 120}, {120, 120});
            transition.bursts.push_back({star, p});
        }
        return root;
    });
}

/*
 * Closes the crown introduction and builds its template. The OK button and the shell's close
 * button both lead to HideIntroduce, which releases the popup through UiManager and, when
 * FirstOpenKey is not yet in Prefs, also opens the road map.
 */
#include "game/events/CrownChallengeIntroduceManager.h"

#include "engine/assets/AssetSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/events/CrowChallengeIcon.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UiManager.h"
#include "game/foundation/UiSprites.h"

void CrownChallengeIntroduceManager::HideIntroduce() {
    if (isClick) return;
    // Raised before the release is requested, so a second press while the popup is still up cannot
    // release it twice.
    isClick = true;
    UiManager* ui = UiManager::instance.Get();
    if (!ui) return;
    ui->ResleaseCrownChallengeIntroduce().Forget();
    // The key's presence counts, not its value. It is written before the road map loads, so later
    // closes skip the road map whatever becomes of that load.
    if (!engine::Prefs::HasKey(FirstOpenKey)) {
        engine::Prefs::SetInt(FirstOpenKey, 1);
        ui->LoadCrownChallengeRoadMap().Forget();
    }
}

void CrownChallengeIntroduceManager::RegisterPrefab() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    assets->Catalog().RegisterPrefab(kAddress, [] {
        PopUpShell shell = PopUpShell::Build(
            "CrownChallengeIntroduce", TGlobal::GetLocalizedString("Events", "crown_challenge"), {860, 900});
        engine::GameObject& root = *shell.root;
        auto& intro = root.AddComponent<CrownChallengeIntroduceManager>();
        engine::Transform& body = shell.body->GetTransform();
        const UiSprite* crowns[] = {&UiSprites::CrownBlue, &UiSprites::CrownGreen, &UiSprites::CrownPurple,
                                    &UiSprites::CrownRed};
        // Steps of 160 from -240 put the four crowns at x -240, -80, 80 and 240, centred on the
        // panel.
        for (int i = 0; i < 4; ++i)
            PopUpShell::Image("Crown" + std::to_string(i), body, *crowns[i], {-240.0f + 160 * i, 170},
                              {130, 130});
        engine::UiImage& active =
            PopUpShell::Image("ActiveCrown", body, UiSprites::CrownBlue, {0, -10}, {190, 190});
        // Blue is only the starting picture; the icon component swaps in the session's colour when
        // it starts.
        active.GetGameObject().AddComponent<CrowChallengeIcon>().crownIcon = active;
        engine::Text& text =
            PopUpShell::Label("TxtIntro", body, TGlobal::GetLocalizedString("Events", "crown_intro"),
                              {0, -220}, {720, 230}, 42, engine::Color{0.35f, 0.19f, 0.09f});
        text.SetWordWrapping(true);
        engine::Button& ok =
            PopUpShell::PillButton("BtnOk", body, UiSprites::ButtonGreen,
                                   TGlobal::GetLocalizedString("Zorv", "continue"), {0, -380}, {400, 120});
        engine::Ref<CrownChallengeIntroduceManager> self(intro);
        auto close = [self] {
            if (self) self->HideIntroduce();
        };
        (void)ok.OnClick().Add(close);
        (void)shell.close->OnClick().Add(close);
        return std::move(shell.root);
    });
}

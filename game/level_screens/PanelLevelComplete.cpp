/*
 * Presents a won level and moves the player on. ShowComplete gets the star count and the timer
 * text from the end router, fills in the caption and time, logs the match, then plays the earned
 * stars one by one. ContinueClick does not wait for that, so it can be pressed while stars are
 * still arriving. RegisterPrefab builds the captions and stars hidden and pushes them in the order
 * ShowComplete indexes them, so the two must change together.
 */
#include "game/level_screens/PanelLevelComplete.h"

#include "engine/assets/AssetSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/Configs.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/TGlobal.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelsManager.h"
#include "game/level_screens/LevelPanelServices.h"
#include "game/level_screens/PanelEndGame.h"
#include "game/level_screens/UIGameManager.h"
#include "game/services/EventData_Match.h"
#include "game/services/LogEventTracking.h"

namespace {

std::string Zorv(const char* key) {
    return TGlobal::GetLocalizedString("Zorv", key);
}

}  // namespace

engine::Task<void> PanelLevelComplete::ShowComplete(int star, std::string time) {
    engine::Ref<PanelLevelComplete> self(this);
    LevelPanelServices::PauseMusic();
    // Stars count from 1 and the captions from 0: two stars show txtResult[1], "great". A count of
    // 0, or one beyond the list, shows no caption.
    if (star >= 1 && star <= static_cast<int>(txtResult.size()) && txtResult[star - 1])
        txtResult[star - 1]->SetActive(true);
    LevelPanelServices::HideHeader();
    if (txtTimer) txtTimer->SetText(time);

    EventData_Match record;
    if (const GameManager* session = GameManager::instance.Get()) {
        record.BoosterSelected = session->eventData_Match.BoosterSelected;
        record.BoosterUse = session->eventData_Match.BoosterUse;
        record.ItemReceived = session->eventData_Match.ItemReceived;
        record.ExtraTime = session->eventData_Match.ExtraTime;
    }
    const UIGameManager* hud = UIGameManager::instance.Get();
    // Logged as plain seconds, so 75 becomes "75s", whereas the quit and lose records go through
    // ConvertSecondsToMinutes. The crowns come from Configs here, not from the HUD's counter.
    record.Time = std::to_string(hud ? hud->GetTimeUsed() : 0) + "s";
    record.CrownSelected = Configs::CurrentCrownCollected;
    record.StarReceived = star;
    LogEventTracking::TrackEvent_Match("normal_win_match", record);

    // Bounded by both the stars earned and the stars built: a result of 2 plays indexes 0 and 1.
    // Each entrance is awaited before the next star is switched on, so they arrive in turn, and an
    // empty entry is skipped.
    for (int i = 0; i < star && i < static_cast<int>(stars.size()); ++i) {
        if (!self) co_return;
        StarWin* s = stars[i].Get();
        if (!s) continue;
        s->GetGameObject().SetActive(true);
        engine::Task<void> entrance = s->Active();
        co_await entrance;
    }
}

void PanelLevelComplete::ContinueClick() {
    if (continued) return;
    continued = true;
    LevelPanelServices::ShowInterstitial(TrackingPlacement::continue_game, [] {
        if (Configs::LevelIndex != 0) {
            // The index is left as it is on this branch. Configs::IsNextLevel, set by the win
            // steps, stays true for the home scene to act on.
            LevelPanelServices::LoadScene("Menu");
            if (LevelsManager* levels = LevelsManager::Instance())
                levels->LoadLevels(Configs::LevelIndex).Forget();
            return;
        }
        // The first level goes on to the next at once; the home scene would otherwise advance the index.
        Configs::IsNextLevel = false;
        // Raised before the loads below, which read it: 0 becomes 1, so LoadLevels is asked for
        // index 1.
        Configs::LevelIndex += 1;
        LevelPanelServices::LoadScene("GamePlay");
        if (LevelsManager* levels = LevelsManager::Instance())
            levels->LoadLevels(Configs::LevelIndex).Forget();
    });
}

void PanelLevelComplete::OnDestroy() {
    // KillAll takes no target, unlike a Kill on one transform, so do not count on tweens started
    // elsewhere to survive this panel.
    engine::Tweens::KillAll();
}

void PanelLevelComplete::RegisterPrefab() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    assets->Catalog().RegisterPrefab(PanelEndGame::PanelAddress("pnLevelComplete"), [] {
        PopUpShell shell = PopUpShell::Build("pnLevelComplete", Zorv("level_complete"), {900, 1000});
        engine::GameObject& root = *shell.root;
        auto& panel = root.AddComponent<PanelLevelComplete>();
        // The panel stays until its continue.
        shell.close->GetGameObject().SetActive(false);
        engine::Transform& body = shell.body->GetTransform();

        const float xs[3] = {-240, 0, 240};
        const float ys[3] = {180, 230, 180};
        // Each position gets a faint slot that stays visible and a hidden holder with the real
        // star at the same spot. After a two-star win the third slot is left showing as an empty
        // place.
        for (int i = 0; i < 3; ++i) {
            PopUpShell::Image("StarSlot", body, UiSprites::Star, {xs[i], ys[i]}, {220, 220})
                .SetColor(engine::Color{0.55f, 0.45f, 0.40f, 0.35f});
            engine::RectTransform& holder =
                PopUpShell::Rect("Star" + std::to_string(i + 1), body, {xs[i], ys[i]}, {220, 220});
            auto& starWin = holder.GetGameObject().AddComponent<StarWin>();
            engine::UiImage& image =
                PopUpShell::Image("imgStar", holder.GetTransform(), UiSprites::Star, {0, 0}, {220, 220});
            // The start pose: tilted, large and a little above, transparent.
            engine::Transform& t = image.GetTransform();
            t.SetLocalEulerAngles({0, 0, 40});
            t.SetLocalScale({1.8f, 1.8f, 1});
            t.SetLocalPosition({0, 120, 0});
            image.SetColor(engine::Color{1, 1, 1, 0});
            starWin.star = t;
            starWin.imgStar = image;
            // ShowComplete activates the holder just before it plays the star. The push below
            // keeps left-to-right order, so one star fills the left slot.
            holder.GetGameObject().SetActive(false);
            panel.stars.push_back(starWin);
        }
        const engine::Color ink{0.45f, 0.24f, 0.12f};
        // The order carries meaning: ShowComplete picks by star count minus one, so "good" must
        // stay first and "excellent" last.
        const char* captions[3] = {"good", "great", "excellent"};
        for (const char* key : captions) {
            engine::Text& caption = PopUpShell::Label(std::string("txtResult_") + key, body, Zorv(key),
                                                      {0, -20}, {760, 100}, 76, ink);
            caption.GetGameObject().SetActive(false);
            panel.txtResult.push_back(caption.GetGameObject());
        }
        panel.txtTimer = PopUpShell::Label("txtTimer", body, "", {0, -160}, {280, 90}, 64, ink);
        engine::Button& next = PopUpShell::PillButton("btnContinue", body, UiSprites::ButtonGreen,
                                                      Zorv("continue"), {0, -340}, {480, 150});
        panel.btnContinue = next.GetTransform();
        engine::Ref<PanelLevelComplete> self(panel);
        (void)next.OnClick().Add([self] {
            if (self) self->ContinueClick();
        });
        return std::move(shell.root);
    });
}

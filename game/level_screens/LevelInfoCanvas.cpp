/*
 * Shows the coming level's goals and booster tiles, then starts the level or drops the choices.
 * Build wires the object and hands it over inactive; activating it runs OnEnable, which refills it
 * through InitData. Play and close share the isClick latch, and the booster choices sit in static
 * flags of Configs, which Play reports and close clears. While the purchase popup is up, the body
 * is hidden through mainCanvasGroup, and ShowMainPopup brings it back.
 */
#include "game/level_screens/LevelInfoCanvas.h"

#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/HeaderUIManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UiManager.h"
#include "game/gameplay/LabelObjectTarget.h"
#include "game/gameplay/LevelsManager.h"
#include "game/gameplay/TutorialLink.h"
#include "game/level_screens/BoostManager.h"
#include "game/level_screens/LevelInfoPurchase.h"
#include "game/level_screens/LevelPanelServices.h"
#include "game/services/LogEventTracking.h"

namespace {

const engine::Color kHardInk{139 / 255.0f, 8 / 255.0f, 25 / 255.0f};
const engine::Color kNormalInk{87 / 255.0f, 19 / 255.0f, 107 / 255.0f};
constexpr float kBackOutSeconds = 0.3f;
constexpr float kMainStartScale = 0.93f;

std::string Zorv(const char* key) {
    return TGlobal::GetLocalizedString("Zorv", key);
}

}  // namespace

void LevelInfoCanvas::Awake() {
    // A second copy removes itself and leaves Instance on the first; OnDestroy compares before
    // clearing, so the duplicate's end does not wipe the live reference.
    if (Instance && Instance.Get() != this) {
        engine::Destroy(GetGameObject());
        return;
    }
    Instance = this;
}

void LevelInfoCanvas::OnDestroy() {
    if (Instance.Get() == this) Instance = engine::Ref<LevelInfoCanvas>();
}

void LevelInfoCanvas::OnEnable() {
    isClick = false;
    InitData();
    // The purchase popup leaves the body hidden when it goes to the shop, since that path skips
    // ShowMainPopup, so a new showing has to restore it here.
    if (mainCanvasGroup) {
        mainCanvasGroup->SetAlpha(1);
        mainCanvasGroup->SetInteractable(true);
        mainCanvasGroup->SetBlocksRaycasts(true);
    }
}

// Also run by LevelInfoPurchase::AddReward at home, to refresh the tiles while the popup is open.
// Configs::LevelIndex counts from zero: index 4 is shown as level 5.
void LevelInfoCanvas::InitData() {
    const int level = Configs::LevelIndex;
    if (txtLevel) txtLevel->SetText(Zorv("level") + " " + std::to_string(level + 1));
    if (txtPlay) txtPlay->SetText(Zorv("play"));
    const LevelsManager* levels = LevelsManager::Instance();
    const bool hard = levels && levels->IsHardLevel(level);
    if (txtHardOrNormal) txtHardOrNormal->SetText(Zorv(hard ? "hard" : "normal"));
    const engine::Color ink = hard ? kHardInk : kNormalInk;
    if (txtLevel) txtLevel->SetColor(ink);
    if (txtHardOrNormal) txtHardOrNormal->SetColor(ink);

    if (const BoostManager* boosts = BoostManager::Instance()) {
        const std::vector<BoostInfo>& startBoosts = boosts->boostData.mega_boost;
        // Stops at the shorter list: Build makes two tiles, so a third entry of mega_boost would
        // get none, and a single entry leaves the second tile as it was.
        for (std::size_t i = 0; i < selectYourBoosterItems.size() && i < startBoosts.size(); ++i)
            if (SelectYourBoosterItem* tile = selectYourBoosterItems[i].Get()) tile->InitData(startBoosts[i]);
    }
    InitLabels();
    // Last, so the tutorial hook finds the texts, tiles and goals already handled.
    if (TutorialLink::preLevelShown) TutorialLink::preLevelShown();
}

// Once per popup object: a record that is not loaded yet leaves the popup without goals on this screen.
void LevelInfoCanvas::InitLabels() {
    if (isInitLabel) return;
    isInitLabel = true;
    const LevelsManager* levels = LevelsManager::Instance();
    const LevelEditor* record = levels ? levels->GetLevelEditor(Configs::LevelIndex) : nullptr;
    if (!record || !labelObjectTargetPrefab || !labelContainer) return;
    for (const MatchObjectData& goal : record->targetObject) {
        if (goal.icon.empty()) continue;  // the level drops such entries too
        engine::GameObject& made = engine::Instantiate(*labelObjectTargetPrefab, labelContainer.Get());
        made.SetActive(true);
        if (LabelObjectTarget* label = made.GetComponent<LabelObjectTarget>()) label->InitData(goal);
    }
}

void LevelInfoCanvas::PlayClick() {
    if (isClick) return;
    isClick = true;
    // Asked once, so the play id and the branch below rest on the same answer.
    const bool canPlay = LevelPanelServices::CanPlay();
    // The event carries the id of the play it starts; a refused start keeps the previous one.
    if (canPlay) Configs::CurrentGamePlayId = TGlobal::CreateGamePlayId();
    LogEventTracking::TrackEvent_normal_start_match(Configs::isUseBomb ? "Airplane" : "",
                                                    Configs::isUseMegaClock ? "MegaClock" : "");
    if (!canPlay) {
        if (UiManager* ui = UiManager::instance.Get()) ui->ShowOutOfLive().Forget();
        // A refused start frees the latch so the player can try again; an accepted one keeps it
        // until the next OnEnable, which blocks a second load, or a close, while the scene
        // changes.
        isClick = false;
        return;
    }
    if (TutorialLink::preLevelPlay) TutorialLink::preLevelPlay();
    LevelPanelServices::LoadScene("GamePlay");
}

void LevelInfoCanvas::CloseClick() {
    if (isClick) return;
    if (TutorialLink::preLevelHidden) TutorialLink::preLevelHidden();
    // The choices belong to the level that was about to start; left set, they would carry over to
    // a later one.
    Configs::isUseMegaClock = false;
    Configs::isUseBomb = false;
    PopUpAnimation* animation = popUp.Get();
    if (!animation) {
        GetGameObject().SetActive(false);
        return;
    }
    animation->ClosePopUp(false, [] {
        if (HeaderUIManager* header = HeaderUIManager::Instance()) header->UnHightLightShop();
    });
}

void LevelInfoCanvas::QuickDestroy() {
    if (HeaderUIManager* header = HeaderUIManager::Instance()) header->UnHightLightShop();
    CloseClick();
}

void LevelInfoCanvas::ShowPurchasePopup(const BoostInfo& boostInfo) {
    LevelInfoPurchase* purchase = levelInfoPurchase.Get();
    if (!purchase) return;
    purchase->GetGameObject().SetActive(true);
    purchase->InitDataAndShow(boostInfo);
    // Alpha 0 only makes the body invisible; the other two settings stop its buttons from taking
    // taps.
    if (mainCanvasGroup) {
        mainCanvasGroup->SetAlpha(0);
        mainCanvasGroup->SetInteractable(false);
        mainCanvasGroup->SetBlocksRaycasts(false);
    }
}

void LevelInfoCanvas::ShowMainPopup() {
    if (!mainCanvasGroup) return;
    mainCanvasGroup->SetAlpha(1);
    mainCanvasGroup->SetInteractable(true);
    mainCanvasGroup->SetBlocksRaycasts(true);
    engine::Transform& body = mainCanvasGroup->GetTransform();
    // The body grows from 93% to full size, and OutBack carries it slightly past 1 before it
    // settles.
    body.SetLocalScale(engine::Vector3::One() * kMainStartScale);
    engine::Tweens::Scale(body, 1.0f, kBackOutSeconds).SetEase(engine::Ease::OutBack);
}

SelectYourBoosterItem* LevelInfoCanvas::GetSelectYourBoosterItem(int index) const {
    // With the two tiles of Build, indexes 0 and 1 give a tile, while -1 and 2 give null.
    if (index < 0 || index >= static_cast<int>(selectYourBoosterItems.size())) return nullptr;
    return selectYourBoosterItems[static_cast<std::size_t>(index)].Get();
}

namespace {

// A goal card like the level's own: the object's thumbnail and the number to collect.
engine::GameObject& BuildLabelTemplate(engine::Transform& parent) {
    engine::UiImage& card =
        PopUpShell::Image("LabelObjectTarget", parent, UiSprites::PanelInner, {0, 0}, {160, 160});
    engine::GameObject& g = card.GetGameObject();
    auto& label = g.AddComponent<LabelObjectTarget>();
    label.img = PopUpShell::Image("Icon", card.GetTransform(), UiSprites::PanelInner, {0, 8}, {124, 124});
    // Drops the panel picture the icon was made with, so the card has none until LabelObjectTarget
    // is filled.
    label.img->SetSprite(nullptr);
    label.img->SetPreserveAspect(true);
    label.img->SetRaycastTarget(false);
    engine::UiImage& badge =
        PopUpShell::Image("Badge", card.GetTransform(), UiSprites::ButtonOrange, {50, -58}, {96, 70});
    badge.SetRaycastTarget(false);
    label.txtCount = PopUpShell::Label("txtCount", badge.GetTransform(), "", {0, 4}, {90, 60}, 40);
    // The template stays hidden, and under the body rather than in the goal row, so it takes no
    // place beside its copies; InitLabels switches each copy on.
    g.SetActive(false);
    return g;
}

}  // namespace

std::unique_ptr<engine::GameObject> LevelInfoCanvas::Build(
    std::unique_ptr<engine::GameObject>& purchaseRoot) {
    PopUpShell shell = PopUpShell::Build("LevelInfoCanvas", "", {900, 1000});
    shell.animation->isLoadByAddressable = false;
    engine::GameObject& root = *shell.root;
    auto& popup = root.AddComponent<LevelInfoCanvas>();
    popup.popUp = *shell.animation;
    popup.main = shell.body->GetGameObject();
    popup.mainCanvasGroup = shell.body->GetGameObject().AddComponent<engine::CanvasGroup>();
    popup.txtLevel = *shell.title;
    engine::Transform& body = shell.body->GetTransform();
    popup.txtHardOrNormal =
        PopUpShell::Label("TxtHardOrNormal", body, "", {0, 320}, {700, 80}, 56, kNormalInk);

    engine::RectTransform& goals = PopUpShell::Rect("LabelContainer", body, {0, 160}, {800, 180});
    auto& row = goals.GetGameObject().AddComponent<engine::HorizontalLayoutGroup>();
    row.SetSpacing(24);
    row.SetChildAlignment(engine::TextAnchor::MiddleCenter);
    // The row only places the cards and leaves their 160 by 160 size alone: four cards with three
    // gaps take 4 * 160 + 3 * 24 = 712 of the 800 width.
    row.SetChildControlWidth(false);
    row.SetChildControlHeight(false);
    row.SetChildForceExpandWidth(false);
    row.SetChildForceExpandHeight(false);
    popup.labelContainer = goals.GetTransform();
    popup.labelObjectTargetPrefab = BuildLabelTemplate(body);

    const float tileX[] = {-150, 150};
    for (float x : tileX)
        popup.selectYourBoosterItems.emplace_back(SelectYourBoosterItem::Build(body, {x, -90}));

    engine::Button& play =
        PopUpShell::PillButton("btnPlayLevel", body, UiSprites::ButtonGreen, "", {0, -350}, {520, 160});
    popup.btnPlay = play;
    popup.txtPlay = play.GetGameObject().GetComponentInChildren<engine::Text>();
    popup.btnClose = *shell.close;
    // The handlers hold a Ref, so a click that arrives after the popup is destroyed finds it empty
    // and does nothing.
    engine::Ref<LevelInfoCanvas> self(popup);
    (void)play.OnClick().Add([self] {
        if (self) self->PlayClick();
    });
    (void)shell.close->OnClick().Add([self] {
        if (self) self->CloseClick();
    });

    // The caller owns this second root and has to keep it alive; the popup holds only a Ref to its
    // component.
    purchaseRoot = LevelInfoPurchase::Build(false);
    popup.levelInfoPurchase = *purchaseRoot->GetComponent<LevelInfoPurchase>();
    purchaseRoot->SetActive(false);
    root.SetActive(false);
    return std::move(shell.root);
}

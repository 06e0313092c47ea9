/*
 * Shows a chest's saved progress, or the level that unlocks it, and hands its closing to the ad
 * controller. Each time the popup is enabled, OnEnable picks one of two panels and fills it
 * through a short-lived chess manager, so the numbers come from the same count and track as the
 * home screen's. ClosePopUpClick passes the close animation on as a callback, or runs it at once
 * when there is no ad controller. Both templates come from one function template and differ in
 * component type, name, title and fill colour.
 */
#include "game/events/ChestProcessPuManager.h"

#include <algorithm>
#include <string>

#include "engine/assets/AssetSystem.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/Configs.h"
#include "game/foundation/PopUpAnimation.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/UiSprites.h"
#include "game/services/EventData_AdInteraction.h"
#include "game/services/IronSourceController.h"
#include "platform/ui/OverlayKit.h"

// Moves the references from the template's children to the clone's; each Ref that
// BuildProgressPopUp fills has to appear here.
void ChestProcessPuManager::RemapReferences(const engine::CloneMap& map) {
    map.Remap(popUp);
    map.Remap(fillImg);
    map.Remap(txtProcess);
    map.Remap(pnUnlock);
    map.Remap(pnLock);
    map.Remap(txtLevelUnlock);
}

void ChestProcessPuManager::OnEnable() {
    // Only the level chest can be locked. With an unlock level of 10, a LevelIndex of 8 counts as
    // level 9 and stays locked, while 9 counts as level 10 and opens.
    const bool locked =
        chest == ChessType::LevelChest && Configs::LevelIndex + 1 < Configs::LevelUnlockLevelChest;
    if (pnUnlock) pnUnlock->SetActive(!locked);
    if (pnLock) pnLock->SetActive(locked);
    if (locked) {
        if (txtLevelUnlock)
            txtLevelUnlock->SetText("Reach <#ffc500>Level " + std::to_string(Configs::LevelUnlockLevelChest) +
                                    "</color> to Unlock!");
    } else {
        // Used only to read: its widget Refs are empty, so loading the step draws nothing and
        // stores nothing. The base class is abstract, hence the concrete type for each chest.
        std::unique_ptr<ChessManagerBase> reader;
        if (chest == ChessType::LevelChest)
            reader = std::make_unique<LevelChessManager>();
        else
            reader = std::make_unique<StarChessManager>();
        // Has to come before the reads below, because maxProcessCount is 1 until the step is
        // loaded: 5 saved points would show "5/1" and not "5/20".
        reader->GetCurretnLevelProcess();
        if (fillImg) fillImg->SetFillAmount(std::min(1.0f, reader->GetFillBarProcess()));
        if (txtProcess)
            txtProcess->SetText(std::to_string(reader->CurrentProcessCount()) + "/" +
                                std::to_string(reader->maxProcessCount));
    }
    // Started last, so the popup animates in with its panel and texts already set.
    if (PopUpAnimation* animation = popUp.Get()) animation->ShowPopUp();
}

void ChestProcessPuManager::ClosePopUpClick() {
    if (closing) return;
    // Set before the ad request, so a second tap cannot ask for another ad.
    closing = true;
    // The callback may run after the popup is gone, so it captures a Ref to the animation and not
    // this.
    engine::Ref<PopUpAnimation> animation(popUp);
    auto close = [animation] {
        if (animation) animation->ClosePopUp(true);
    };
    IronSourceController* ads = IronSourceController::instance.Get();
    // With no controller nobody would call the callback, and the popup would stay open.
    if (!ads) {
        close();
        return;
    }
    EventData_AdInteraction record;
    record.Placement = chest == ChessType::LevelChest ? TrackingPlacement::level_chest_close
                                                      : TrackingPlacement::star_chest_close;
    record.Ad_format = ad_format::Interstitial;
    ads->ShowAdsFull(record, close);
}

// --- the templates -----------------------------------------------------------------------------------------

namespace {

// Manager must offer the Ref fields assigned below and ClosePopUpClick.
template <typename Manager>
std::unique_ptr<engine::GameObject> BuildProgressPopUp(const char* name, const char* title,
                                                       engine::Color fill) {
    PopUpShell shell = PopUpShell::Build(name, TGlobal::GetLocalizedString("Zorv", title), {820, 560});
    auto& popup = shell.root->AddComponent<Manager>();
    popup.popUp = *shell.animation;
    engine::Transform& body = shell.body->GetTransform();
    engine::RectTransform& progress = PopUpShell::Rect("pnUnlock", body, {0, -10}, {700, 300});
    popup.pnUnlock = progress.GetGameObject();
    engine::RectTransform& bar = PopUpShell::Rect("bar", progress.GetTransform(), {0, 0}, {600, 80});
    // A radius of 40 is half the bar's height of 80, which makes the ends round. The fill sits 8
    // inside, so it is 64 high and takes 32.
    platform::OverlayKit::Rounded(bar, 40, engine::Color{0.36f, 0.22f, 0.52f}).SetRaycastTarget(false);
    engine::UiImage& fillImg = platform::OverlayKit::Rounded(
        platform::OverlayKit::Stretch("fillImg", bar.GetTransform(), 8), 32, fill);
    // SetFillAmount in OnEnable works on a Filled image; the horizontal method makes it grow along
    // the bar.
    fillImg.SetType(engine::ImageType::Filled);
    fillImg.SetFillMethod(engine::FillMethod::Horizontal);
    popup.fillImg = fillImg;
    popup.txtProcess = PopUpShell::Label("txtProcess", bar.GetTransform(), "", {0, 0}, {600, 80}, 52);
    engine::RectTransform& lock = PopUpShell::Rect("pnLock", body, {0, -10}, {700, 300});
    PopUpShell::Image("Lock", lock.GetTransform(), UiSprites::Lock, {0, 50}, {120, 120});
    popup.txtLevelUnlock =
        PopUpShell::Label("txtLevelUnlock", lock.GetTransform(), "", {0, -70}, {700, 80}, 46);
    popup.pnLock = lock.GetGameObject();
    // Only a starting state, since OnEnable sets both panels.
    lock.GetGameObject().SetActive(false);
    engine::Ref<Manager> self(popup);
    (void)shell.close->OnClick().Add([self] {
        if (self) self->ClosePopUpClick();
    });
    return std::move(shell.root);
}

}  // namespace

void ChestProcessPuManager::RegisterPrefabs() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    // The lambdas take no arguments, as the catalog's builder expects, and supply the name, title
    // and colour that tell the two popups apart.
    assets->Catalog().RegisterPrefab(LevelChestProcessPuManager::kAddress, [] {
        return BuildProgressPopUp<LevelChestProcessPuManager>("LevelChessPuCanvas", "level_chest",
                                                              engine::Color{0.45f, 0.85f, 0.35f});
    });
    assets->Catalog().RegisterPrefab(StarChestProcessPuManager::kAddress, [] {
        return BuildProgressPopUp<StarChestProcessPuManager>("StarChessPuCanvas", "star_chest",
                                                             engine::Color{1.0f, 0.78f, 0.2f});
    });
}

/*
 * Fills and runs one booster tile. InitData copies the booster's data and goes to SetLock or
 * SetUnlock; the latter sets the badges, starts the countdown of timed free use if there is any,
 * and otherwise restores the earlier choice. The choice itself lives in Configs, not in the tile,
 * so it outlasts the tile, and SetSelected keeps the selection frame in step with it. SelectClick
 * flips that choice or opens a purchase popup. OnEnable and OnDisable bound the life of the
 * countdown through cts.
 */
#include "game/level_screens/SelectYourBoosterItem.h"

#include "engine/task/Awaitables.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/foundation/Configs.h"
#include "game/foundation/JumpInOutCustom.h"
#include "game/foundation/KqButton.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/TGlobal.h"
#include "game/gameplay/TutorialLink.h"
#include "game/level_screens/BoostIcon.h"
#include "game/level_screens/BoostManager.h"
#include "game/level_screens/LevelInfoCanvas.h"
#include "game/level_screens/LevelPanelServices.h"
#include "game/level_screens/UIGameManager.h"

namespace {

const engine::Color kLockedGrey{108 / 255.0f, 108 / 255.0f, 108 / 255.0f};

int CountOf(BoostType type) {
    BoostManager* boosts = BoostManager::Instance();
    // Without a BoostManager the count is 0, so the tile shows its add badge and a tap leads to
    // the purchase popup.
    return boosts ? boosts->GetBoostAmount(type) : 0;
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// Lists each Ref field that points into the tile's own objects. A new one needs a line here too,
// or a cloned tile would go on driving the objects of the tile it was copied from.
void SelectYourBoosterItem::RemapReferences(const engine::CloneMap& map) {
    map.Remap(imgIcon);
    map.Remap(bg);
    map.Remap(amount);
    map.Remap(txtAmount);
    map.Remap(iconLock);
    map.Remap(txtLevelUnlock);
    map.Remap(btnAdd);
    map.Remap(free);
    map.Remap(selecting);
    map.Remap(selecting_tick);
    map.Remap(selecting_infinity);
    map.Remap(txtInfinityTime);
    map.Remap(button);
    map.Remap(txtFree);
}

void SelectYourBoosterItem::OnEnable() {
    // A cancelled source stays cancelled, so each time the tile is shown it needs a new one; with
    // the old token the next countdown would end at its first wait.
    cts = engine::CancellationTokenSource();
}

void SelectYourBoosterItem::OnDisable() {
    cts.Cancel();
    // Lowered here because the cancelled countdown returns without doing it; left raised, it would
    // keep CheckInfinity from starting another.
    countdownRunning = false;
}

bool& SelectYourBoosterItem::ChoiceFlag() const {
    // Every type other than MegaClock shares isUseBomb, so a third kind of booster needs its own
    // flag and branch here. The method can be const and still return a writable reference because
    // the flags are static.
    return boostInfo.boostType() == BoostType::MegaClock ? Configs::isUseMegaClock : Configs::isUseBomb;
}

void SelectYourBoosterItem::InitData(const BoostInfo& info) {
    boostInfo = info;
    if (txtFree) txtFree->SetText(TGlobal::GetLocalizedString("Zorv", "free"));
    // Has to be read before SetUnlock, which uses freeTime to decide between the timed look and
    // the selectable one.
    freeTime = boostInfo.GetCurrentFreeTime();
    if (imgIcon) {
        UiSprites::Apply(*imgIcon, BoostIcon(boostInfo.boostType()));
        // The icon starts fully transparent. SetLock and SetUnlock change its colour but keep this
        // alpha, so the fade at the end works for both.
        imgIcon->SetColor(engine::Color(1, 1, 1, 0));
    }
    // LevelIndex counts from 0. With level_unlock 5, index 3 gives 4 < 5 and the tile is locked;
    // index 4 gives 5 and it is open.
    if (Configs::LevelIndex + 1 < boostInfo.level_unlock) {
        isUnlock = false;
        SetLock();
    } else {
        isUnlock = true;
        SetUnlock();
    }
    if (imgIcon) engine::UiTweens::Fade(*imgIcon, 1, 0.2f);
}

void SelectYourBoosterItem::SetLock() {
    if (bg) bg->SetColor(kLockedGrey);
    if (imgIcon)
        imgIcon->SetColor(engine::Color(kLockedGrey.r, kLockedGrey.g, kLockedGrey.b, imgIcon->GetColor().a));
    Show(iconLock, true);
    Show(amount, false);
    // Hides the tick and the infinity mark as well, since Build makes them children of this frame.
    Show(selecting, false);
    Show(btnAdd, false);
    Show(free, false);
    if (txtLevelUnlock) txtLevelUnlock->SetText("Lv." + std::to_string(boostInfo.level_unlock));
}

void SelectYourBoosterItem::SetUnlock() {
    // Set before CheckInfinity, which reads whether this badge is active.
    Show(free, !boostInfo.IsUsedFree());
    if (bg) bg->SetColor(engine::Color::White());
    if (imgIcon) imgIcon->SetColor(engine::Color(1, 1, 1, imgIcon->GetColor().a));
    Show(iconLock, false);
    if (txtAmount) txtAmount->SetText(std::to_string(CountOf(boostInfo.boostType())));
    CheckOutOfValue();
    CheckInfinity();
    // A booster that the next level will charge never looks unselected, whoever filled the tile.
    if (freeTime <= 0) SetSelected(ChoiceFlag());
}

void SelectYourBoosterItem::CheckOutOfValue() {
    const bool has = CountOf(boostInfo.boostType()) != 0;
    Show(btnAdd, !has);
    Show(amount, has);
}

void SelectYourBoosterItem::CheckInfinity() {
    // No timed use, or the free badge still on show. The tick is switched on inside the hidden
    // frame, so it appears as soon as the frame does.
    if (freeTime <= 0 || (free && free->IsActiveSelf())) {
        Show(amount, true);
        Show(selecting, false);
        Show(selecting_infinity, false);
        Show(selecting_tick, true);
        return;
    }
    Show(btnAdd, false);
    Show(amount, false);
    Show(selecting, true);
    Show(selecting_infinity, true);
    Show(selecting_tick, false);
    if (txtInfinityTime) txtInfinityTime->SetText(TGlobal::ConvertSecondsToReadableTime(freeTime));
    // One loop at a time: a second would also take 1 from freeTime each second, and the time would
    // run out twice as fast.
    if (!countdownRunning) CountdownFreeTime().Forget();
}

engine::Task<void> SelectYourBoosterItem::CountdownFreeTime() {
    engine::Ref<SelectYourBoosterItem> self(this);
    countdownRunning = true;
    const engine::CancellationToken token = cts.Token();
    try {
        // freeTime is a member read afresh on each pass, so if InitData sets a new value during
        // the wait, the loop goes on from there.
        while (freeTime > 0) {
            co_await engine::Delay(1000, token);
            // The wait may end after the tile is destroyed, so self is checked before any member
            // is touched.
            if (!self) co_return;
            --freeTime;
            if (txtInfinityTime) txtInfinityTime->SetText(TGlobal::ConvertSecondsToReadableTime(freeTime));
        }
    } catch (const engine::OperationCanceledException&) {
        co_return;  // the tile went away; it is refilled when shown again
    }
    countdownRunning = false;
    // freeTime is 0 by now, so this switches from the infinity mark to the plain look, and the
    // next call picks the count or the add badge.
    CheckInfinity();
    CheckOutOfValue();
}

void SelectYourBoosterItem::SetSelected(bool selected) {
    // The flag and the frame have to change together: SelectClick reads the frame through
    // IsSelected, while SetUnlock restores the frame from the flag.
    ChoiceFlag() = selected;
    Show(selecting, selected);
    Show(selecting_tick, selected);
    Show(selecting_infinity, false);
    // While the free use is unspent, its badge gives way to the selection and comes back when the
    // booster is deselected.
    if (!boostInfo.IsUsedFree()) Show(free, !selected);
}

void SelectYourBoosterItem::SelectClick() {
    // During timed free use there is nothing to choose, so taps are ignored, as on a locked tile.
    if (!isUnlock || freeTime > 0) return;
    // With none left the choice stays as it was. Inside a level the popup comes from
    // UIGameManager, and a tap while it is open does not open another; elsewhere it comes from
    // LevelInfoCanvas.
    if (CountOf(boostInfo.boostType()) == 0) {
        if (LevelPanelServices::InLevelScene()) {
            if (UIGameManager* ui = UIGameManager::instance.Get(); ui && !ui->IsPurchaseBoosterOpen())
                ui->ShowPurchaseBooster(boostInfo);
        } else if (LevelInfoCanvas* popup = LevelInfoCanvas::Instance.Get()) {
            popup->ShowPurchasePopup(boostInfo);
        }
        return;
    }
    SetSelected(!IsSelected());
    // The hook may be empty, so it is tested first. It runs after selecting and after deselecting
    // alike.
    if (TutorialLink::preLevelHidden) TutorialLink::preLevelHidden();
}

SelectYourBoosterItem& SelectYourBoosterItem::Build(engine::Transform& parent, engine::Vector2 position) {
    const engine::Color ink{0.35f, 0.19f, 0.09f};
    engine::UiImage& frame =
        PopUpShell::Image("SelectYourBoosterItem", parent, UiSprites::PanelInner, position, {250, 250});
    engine::GameObject& g = frame.GetGameObject();
    auto& tile = g.AddComponent<SelectYourBoosterItem>();
    tile.button = g.AddComponent<engine::Button>();
    g.AddComponent<JumpInOutCustom>();
    g.AddComponent<KqButton>();
    tile.bg = frame;
    engine::Transform& t = frame.GetTransform();

    // At 276 against the tile's 250, the frame shows 13 units on each side.
    engine::UiImage& selecting =
        PopUpShell::Image("selecting", t, UiSprites::ButtonGreen, {0, 0}, {276, 276});
    // This frame and the images below do not take taps, so a touch on them reaches the tile's own
    // button.
    selecting.SetRaycastTarget(false);
    // Keeps the frame the first child, ahead of the icon and badges, which are meant to lie over
    // it.
    selecting.GetTransform().SetSiblingIndex(0);
    tile.selecting = selecting.GetGameObject();
    tile.imgIcon = PopUpShell::Image("imgIcon", t, UiSprites::Bomb, {0, 8}, {180, 180});
    tile.imgIcon->SetRaycastTarget(false);

    engine::UiImage& amount = PopUpShell::Image("amount", t, UiSprites::ButtonOrange, {78, -86}, {110, 80});
    amount.SetRaycastTarget(false);
    tile.amount = amount.GetGameObject();
    tile.txtAmount = PopUpShell::Label("txtAmount", amount.GetTransform(), "0", {0, 4}, {100, 70}, 44);

    engine::UiImage& add = PopUpShell::Image("btnAdd", t, UiSprites::ButtonGreen, {-78, -86}, {90, 80});
    add.SetRaycastTarget(false);
    PopUpShell::Label("Plus", add.GetTransform(), "+", {0, 6}, {80, 70}, 60);
    tile.btnAdd = add.GetGameObject();

    engine::UiImage& freeBadge = PopUpShell::Image("free", t, UiSprites::ButtonBlue, {0, 106}, {170, 70});
    freeBadge.SetRaycastTarget(false);
    // Left empty here; InitData writes the text in the current language each time the tile is
    // filled.
    tile.txtFree = PopUpShell::Label("TxtFree", freeBadge.GetTransform(), "", {0, 4}, {150, 60}, 36);
    tile.free = freeBadge.GetGameObject();

    // The tick and the infinity mark hang under the selection frame, so hiding the frame hides
    // both without changing their own active state.
    engine::UiImage& tick =
        PopUpShell::Image("selecting_tick", selecting.GetTransform(), UiSprites::Tick, {86, 86}, {84, 84});
    tick.SetRaycastTarget(false);
    tile.selecting_tick = tick.GetGameObject();
    engine::RectTransform& infinity =
        PopUpShell::Rect("selecting_infinity", selecting.GetTransform(), {0, -86}, {220, 70});
    PopUpShell::Label("Mark", infinity.GetTransform(), "\xE2\x88\x9E", {-70, 4}, {70, 70}, 56);
    tile.txtInfinityTime =
        PopUpShell::Label("txtInfinityTime", infinity.GetTransform(), "", {30, 2}, {160, 60}, 36);
    tile.selecting_infinity = infinity.GetGameObject();

    engine::UiImage& lock = PopUpShell::Image("iconLock", t, UiSprites::Lock, {0, 10}, {130, 130});
    lock.SetRaycastTarget(false);
    tile.iconLock = lock.GetGameObject();
    tile.txtLevelUnlock =
        PopUpShell::Label("txtLevelUnlock", lock.GetTransform(), "", {0, -96}, {200, 60}, 40, ink);

    engine::Ref<SelectYourBoosterItem> self(tile);
    (void)tile.button->OnClick().Add([self] {
        if (self) self->SelectClick();
    });
    return tile;
}

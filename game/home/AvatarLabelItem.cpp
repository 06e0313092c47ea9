/*
 * Binds a grid cell to one avatar and keeps its look in step with the player's choice. Binding
 * picks the locked, selected or normal state from the current level and the stored avatar. A tap
 * on an open cell stores its id and raises the avatar change event; the enabled cells listen to
 * that event and move the selection mark themselves. The cell's objects and its tap handler are
 * put together in code.
 */
#include "game/home/AvatarLabelItem.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/economy/HeaderUIManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/ResourceSpite.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/ToolTip.h"
#include "game/foundation/UserInfo.h"
#include "game/home/ChooseAvatarGrid.h"
#include "game/home/UserProfileAssistant.h"

namespace {

const engine::Color kLockedTint{140 / 255.f, 140 / 255.f, 140 / 255.f};

}  // namespace

void AvatarLabelItem::InitData(int index) {
    // Ids count from 1 while the grid and the unlock table count from 0: index 4 gives id 5 and
    // reads table entry 4.
    id = index + 1;
    levelUnlock = Configs::LevelsUnlockAvatars.at(static_cast<std::size_t>(index));
    if (imgAvatar)
        if (auto sprite = ResourceSpite::Avatar(std::to_string(id))) imgAvatar->SetSprite(std::move(sprite));
    // LevelIndex counts from 0, hence the + 1. With levelUnlock 10, LevelIndex 8 is level 9 and
    // locks the cell, while LevelIndex 9 opens it.
    if (Configs::LevelIndex + 1 < levelUnlock) {
        SetLock();
        return;
    }
    if (toolTip) toolTip->GetGameObject().SetActive(false);
    if (std::to_string(id) == static_cast<std::string>(UserInfo::avatar))
        SetSelected();
    else
        SetNormal();
}

void AvatarLabelItem::LabelClick() {
    // The chosen avatar needs no second store and raises no event.
    if (avatarStatus == AvatarStatus::Selected || avatarStatus == AvatarStatus::Next) return;
    if (avatarStatus == AvatarStatus::Locked) {
        if (toolTip)
            toolTip->ShowToolTip(
                TGlobal::GetLocalizedString("Zorv", "unlock_at_level", std::to_string(levelUnlock)));
        return;
    }
    // The id is stored before anyone is told, so a listener that reads the stored avatar finds the
    // new one. This cell is not marked here; its own event handler does that.
    UserInfo::avatar = std::to_string(id);
    if (ChooseAvatarGrid* editor = ChooseAvatarGrid::Instance()) editor->UpdateAvatar();
    HeaderUIManager::onAvatarChange.Invoke(id);
    if (UserProfileAssistant* profile = UserProfileAssistant::Instance()) profile->UpdateAvatar();
}

void AvatarLabelItem::SetSelected() {
    if (imgAvatar) imgAvatar->SetColor(engine::Color::White());
    if (lock) lock->SetActive(false);
    if (selected) selected->SetActive(true);
    avatarStatus = AvatarStatus::Selected;
}

void AvatarLabelItem::SetNormal() {
    if (imgAvatar) imgAvatar->SetColor(engine::Color::White());
    if (lock) lock->SetActive(false);
    if (selected) selected->SetActive(false);
    avatarStatus = AvatarStatus::Normal;
}

void AvatarLabelItem::SetLock() {
    if (imgAvatar) imgAvatar->SetColor(kLockedTint);
    if (lock) lock->SetActive(true);
    if (selected) selected->SetActive(false);
    avatarStatus = AvatarStatus::Locked;
}

void AvatarLabelItem::OnEnable() {
    // With 3 selected and 5 picked, cell 5 becomes selected and cell 3 normal. Testing for
    // Selected leaves locked cells alone, which SetNormal would otherwise unlock.
    avatarHandle = HeaderUIManager::onAvatarChange.Add([this](int picked) {
        if (picked == id)
            SetSelected();
        else if (avatarStatus == AvatarStatus::Selected)
            SetNormal();
    });
}

void AvatarLabelItem::OnDisable() {
    // The handler captures a raw this, so it must not stay registered once the cell is disabled;
    // OnEnable adds a new one each time.
    HeaderUIManager::onAvatarChange.Remove(avatarHandle);
}

engine::GameObject& AvatarLabelItem::Build(engine::RectTransform& parent) {
    engine::RectTransform& cell = PopUpShell::Rect("AvatarCell", parent.GetTransform(), {0, 0}, {180, 180});
    engine::GameObject& g = cell.GetGameObject();
    auto& item = g.AddComponent<AvatarLabelItem>();
    // At 178 units the frame shows 14 units beyond each side of the 150 unit face.
    engine::UiImage& frame =
        PopUpShell::Image("Selected", cell.GetTransform(), UiSprites::PanelInner, {0, 0}, {178, 178});
    frame.SetColor({1.0f, 0.78f, 0.22f});
    frame.SetRaycastTarget(false);
    item.selected = frame.GetGameObject();
    engine::UiImage& face =
        PopUpShell::Image("imgAvatar", cell.GetTransform(), UiSprites::Avatars[0], {0, 0}, {150, 150});
    item.imgAvatar = face;
    engine::UiImage& padlock =
        PopUpShell::Image("Lock", cell.GetTransform(), UiSprites::Lock, {48, -48}, {72, 72});
    padlock.SetRaycastTarget(false);
    item.lock = padlock.GetGameObject();

    engine::UiImage& bubble =
        PopUpShell::Image("ToolTip", cell.GetTransform(), UiSprites::PanelInner, {0, 130}, {330, 90});
    bubble.SetRaycastTarget(false);
    engine::Text& tip =
        PopUpShell::Label("TxtTip", bubble.GetTransform(), "", {0, 2}, {310, 80}, 36, {0.45f, 0.24f, 0.12f});
    tip.SetOutlineWidth(0);
    auto& toolTip = bubble.GetGameObject().AddComponent<ToolTip>();
    toolTip.canvasLayer = "PopUp";
    toolTip.sortingOrder = 20;
    bubble.GetGameObject().AddComponent<engine::Canvas>();
    bubble.GetGameObject().SetActive(false);
    item.toolTip = toolTip;

    // The handler holds a Ref and tests it, so a tap after the component is gone does nothing.
    engine::Ref<AvatarLabelItem> self(item);
    (void)g.AddComponent<engine::Button>().OnClick().Add([self] {
        if (self) self->LabelClick();
    });
    return g;
}

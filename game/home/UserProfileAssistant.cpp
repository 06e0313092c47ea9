/*
 * Builds the profile popup in code and fills it with the player's data. RegisterPrefab stores a
 * builder under kAddress; when run, it assembles the shell, the avatar, the name, six stat rows
 * and the hidden edit panel, and wires the buttons. Start then calls Show, which copies the
 * current values from Configs, UserInfo and DatetimeController into the labels. Nothing here
 * listens for later changes, so whoever changes the name or avatar has to call UpdateName or
 * UpdateAvatar.
 */
#include "game/home/UserProfileAssistant.h"

#include <string>

#include "engine/assets/AssetSystem.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/Configs.h"
#include "game/foundation/DatetimeController.h"
#include "game/foundation/LocalizedText.h"
#include "game/foundation/PopUpAnimation.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/ResourceSpite.h"
#include "game/foundation/UserInfo.h"
#include "game/home/ChooseAvatarGrid.h"
#include "platform/ui/OverlayKit.h"

using platform::OverlayKit;

void UserProfileAssistant::Start() {
    Show();
}

void UserProfileAssistant::Show() {
    // LevelIndex counts from 0, so index 0 is shown as level 1.
    if (txtLevel) txtLevel->SetText(std::to_string(Configs::LevelIndex + 1));
    if (txtDate) txtDate->SetText(DatetimeController::GetDateFirstLogin());
    if (txtFirstTryWins) txtFirstTryWins->SetText(std::to_string(UserInfo::FirstTryWins));
    if (txtLivesReceived) txtLivesReceived->SetText(std::to_string(UserInfo::LivesReceived));
    if (txtLivesSent) txtLivesSent->SetText(std::to_string(UserInfo::LivesSent));
    if (txtStoriesFinished) txtStoriesFinished->SetText(std::to_string(UserInfo::StoriesFinished));
    UpdateName();
    UpdateAvatar();
}

// When no sprite comes back for the stored avatar, the picture already shown stays.
void UserProfileAssistant::UpdateAvatar() {
    if (engine::UiImage* image = imgAvatar.Get())
        if (auto sprite = ResourceSpite::Avatar(UserInfo::avatar)) image->SetSprite(std::move(sprite));
}

void UserProfileAssistant::UpdateName() {
    if (txtName) txtName->SetText(UserInfo::UserName());
}

void UserProfileAssistant::ShowEditProfile() {
    if (ChooseAvatarGrid* editor = editProfilePopup.Get()) editor->ShowPopup();
}

void UserProfileAssistant::CloseAll() {
    if (PopUpAnimation* animation = popUp.Get()) animation->ClosePopUp(true);
}

// --- the template ------------------------------------------------------------------------------------------

namespace {

const engine::Color kInk{0.45f, 0.24f, 0.12f};
const engine::Vector2 kBody{940, 1400};

// Adds one line of the statistics and returns its value label, which the caller keeps so that Show
// can fill it. The key serves twice: as the text key of the caption and as part of the row's
// object name, so each row needs its own.
engine::Text& StatRow(engine::Transform& body, const char* key, float y) {
    engine::RectTransform& row = PopUpShell::Rect(std::string("Row_") + key, body, {0, y}, {780, 100});
    UiSprites::Apply(row.GetGameObject().AddComponent<engine::UiImage>(), UiSprites::PanelInner);
    engine::Text& label =
        PopUpShell::Label("TxtName", row.GetTransform(), "", {-110, 2}, {520, 90}, 44, kInk);
    label.SetOutlineWidth(0);
    auto& localized = label.GetGameObject().AddComponent<LocalizedText>();
    localized.key = key;
    localized.mirrorsRightToLeft = true;
    engine::Text& value =
        PopUpShell::Label("TxtValue", row.GetTransform(), "", {270, 2}, {220, 90}, 48, kInk);
    value.SetOutlineWidth(0);
    // No key is set here: the number comes from Show, and the component is added for the
    // right-to-left mirroring alone.
    value.GetGameObject().AddComponent<LocalizedText>().mirrorsRightToLeft = true;
    return value;
}

// Builds the name and avatar editor as a full-size layer under the popup's root and hands its
// parts to ChooseAvatarGrid, which holds the behaviour. The area, the dim backdrop and the save
// button all start switched off.
ChooseAvatarGrid& BuildEditor(engine::Transform& root) {
    engine::RectTransform& area = OverlayKit::Stretch("EditProfile", root);
    // Shown by ShowPopup.
    area.GetGameObject().SetActive(false);
    auto& editor = area.GetGameObject().AddComponent<ChooseAvatarGrid>();
    engine::RectTransform& dim = OverlayKit::Stretch("Bg", area.GetTransform());
    engine::UiImage& dimImage = OverlayKit::Fill(dim, {0, 0, 0, 0});
    dim.GetGameObject().SetActive(false);
    editor.bg = dimImage;

    engine::RectTransform& panel = PopUpShell::Rect("MainPopup", area.GetTransform(), {0, 1300}, {940, 1500});
    UiSprites::Apply(panel.GetGameObject().AddComponent<engine::UiImage>(), UiSprites::Panel);
    editor.mainPopup = panel;
    engine::Transform& p = panel.GetTransform();
    engine::UiImage& ribbon = PopUpShell::Image("Title", p, UiSprites::Ribbon, {0, 740}, {800, 150});
    PopUpShell::Label("TxtTitle", ribbon.GetTransform(), "", {0, 12}, {560, 90}, 60)
        .GetGameObject()
        .AddComponent<LocalizedText>()
        .key = "edit_profile";
    editor.avatar = PopUpShell::Image("Avatar", p, UiSprites::Avatars[0], {0, 540}, {200, 200});

    engine::UiImage& box = PopUpShell::Image("IpfUserName", p, UiSprites::PanelInner, {0, 380}, {640, 110});
    auto& input = box.GetGameObject().AddComponent<engine::InputField>();
    engine::Text& typed = PopUpShell::Label("Text", box.GetTransform(), "", {0, 2}, {600, 90}, 52, kInk);
    typed.SetOutlineWidth(0);
    // The player types this text, so markup in a name must appear as plain characters rather than
    // change the look.
    typed.SetRichText(false);
    input.SetTextComponent(&typed);
    editor.ipfUserName = input;
    engine::Text& warning =
        PopUpShell::Label("TxtTextUnAvalible", p, "", {0, 290}, {800, 60}, 38, {0.9f, 0.1f, 0.1f});
    warning.SetOutlineWidth(0);
    warning.GetGameObject().AddComponent<LocalizedText>().key = "name_too_short";
    // The editor gets the whole object, not the text, because the message is fixed and only needs
    // showing or hiding.
    editor.txtTextUnAvalible = warning.GetGameObject();

    engine::RectTransform& view = PopUpShell::Rect("AvatarGrid", p, {0, -150}, {800, 760});
    view.GetGameObject().AddComponent<engine::RectMask2D>();
    auto& scroll = view.GetGameObject().AddComponent<engine::ScrollRect>();
    scroll.SetHorizontal(false);
    scroll.SetMovementType(engine::MovementType::Clamped);
    engine::RectTransform& content = PopUpShell::Rect("Content", view.GetTransform(), {0, 0}, {0, 0});
    scroll.SetContent(&content);
    scroll.SetViewport(&view);
    // Four cells of 200 fill the view's width of 800 exactly, and its height of 760 shows four
    // lines of 190. Change the cell size, the cells per line and the view's size together.
    auto& grid = view.GetGameObject().AddComponent<engine::RecyclingListView>();
    grid.SetScrollRect(&scroll);
    grid.SetItemSize({200, 190});
    grid.SetSpacing({0, 0});
    grid.SetCellsPerLine(4);
    editor.grid = grid;

    engine::Button& save =
        PopUpShell::PillButton("BtnSave", p, UiSprites::ButtonGreen, "", {0, -640}, {360, 130});
    // PillButton is given an empty caption and the key supplies the word. The result is
    // dereferenced without a test, so PillButton has to create a Text child.
    save.GetGameObject()
        .GetComponentInChildren<engine::Text>()
        ->GetGameObject()
        .AddComponent<LocalizedText>()
        .key = "save";
    editor.btnSave = save.GetGameObject();
    save.GetGameObject().SetActive(false);

    // The handlers hold a Ref instead of the reference, so a call that comes after the editor is
    // gone does nothing.
    engine::Ref<ChooseAvatarGrid> self(editor);
    // Shared by the save button and the dim backdrop, so a tap beside the panel takes the same
    // path as saving.
    auto hide = [self] {
        if (self) self->Hide();
    };
    (void)save.OnClick().Add(hide);
    (void)dim.GetGameObject().AddComponent<engine::Button>().OnClick().Add(hide);
    (void)input.OnValueChanged().Add([self](const std::string&) {
        if (self) self->CheckTextInfputing();
    });
    (void)input.OnEndEdit().Add([self](const std::string& text) {
        if (self) self->CheckNameInputFinish(text);
    });
    return editor;
}

}  // namespace

// Needs a current AssetSystem; without one nothing is registered. The builder only runs when the
// catalog is asked for the address, so no popup exists after this call.
void UserProfileAssistant::RegisterPrefab() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    assets->Catalog().RegisterPrefab(kAddress, [] {
        PopUpShell shell = PopUpShell::Build("UserProfile", "", kBody);
        // The shell is built with an empty title, and the key fills it in the player's language.
        shell.title->GetGameObject().AddComponent<LocalizedText>().key = "profile";
        auto& profile = shell.root->AddComponent<UserProfileAssistant>();
        profile.popUp = *shell.animation;
        engine::Transform& body = shell.body->GetTransform();
        engine::UiImage& ring =
            PopUpShell::Image("AvatarRing", body, UiSprites::PanelInner, {0, 430}, {270, 270});
        ring.SetRaycastTarget(false);
        profile.imgAvatar =
            PopUpShell::Image("imgAvatar", ring.GetTransform(), UiSprites::Avatars[0], {0, 0}, {240, 240});
        profile.txtName = PopUpShell::Label("TxtName", body, "", {0, 255}, {760, 90}, 64, kInk);
        profile.txtName->SetOutlineWidth(0);
        // The name was typed by the player, so it is shown literally here as in the editor's
        // field.
        profile.txtName->SetRichText(false);
        engine::Button& edit =
            PopUpShell::PillButton("BtnEditProfile", body, UiSprites::ButtonBlue, "", {0, 145}, {440, 120});
        edit.GetGameObject()
            .GetComponentInChildren<engine::Text>()
            ->GetGameObject()
            .AddComponent<LocalizedText>()
            .key = "edit_profile";
        // The rows are 100 high and placed 115 apart, from 20 down to -555, which leaves a gap of
        // 15. A further row would go at -670.
        profile.txtLevel = StatRow(body, "level", 20);
        profile.txtDate = StatRow(body, "playing_since", -95);
        profile.txtFirstTryWins = StatRow(body, "first_try_wins", -210);
        profile.txtLivesReceived = StatRow(body, "lives_received", -325);
        profile.txtLivesSent = StatRow(body, "lives_sent", -440);
        profile.txtStoriesFinished = StatRow(body, "stories_finished", -555);
        // Parented to the root instead of the body, so the editor's layer and backdrop are laid
        // out against the whole popup.
        profile.editProfilePopup = BuildEditor(shell.root->GetTransform());

        engine::Ref<UserProfileAssistant> self(profile);
        (void)edit.OnClick().Add([self] {
            if (self) self->ShowEditProfile();
        });
        // The close button and the backdrop both end in CloseAll.
        auto close = [self] {
            if (self) self->CloseAll();
        };
        (void)shell.close->OnClick().Add(close);
        (void)shell.backdrop->OnClick().Add(close);
        // The move must be written out: root is a member of a local object, and a plain return
        // would try to copy it.
        return std::move(shell.root);
    });
}

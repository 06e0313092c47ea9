/*
 * Runs the settings popup and builds its prefab in code. RegisterPrefab gives the asset catalog a
 * factory that makes the shell, the rows and the language panel and fills in the fields the
 * methods use. From then on Start copies the stored settings into the switches, and the main and
 * language panels take turns on screen. Closing goes through an interstitial when the ad
 * controller exists, then the close animation, then the removal from the UI registry. The button
 * handlers hold a Ref to the popup and test it before use.
 */
#include "game/home/SettingsPopupManager.h"

#include <string>

#include "engine/assets/AssetSystem.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/foundation/Configs.h"
#include "game/foundation/LanguageLoader.h"
#include "game/foundation/LocalizedText.h"
#include "game/foundation/OstrelNativeCode.h"
#include "game/foundation/PopUpAnimation.h"
#include "game/foundation/PopUpShell.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/TextFontManager.h"
#include "game/foundation/UiManager.h"
#include "game/foundation/VibrationController.h"
#include "game/home/LanguagesPopupManager.h"
#include "game/level_screens/SettingPopupSwitchButton.h"
#include "game/services/EventData_AdInteraction.h"
#include "game/services/IronSourceController.h"
#include "game/services/NotificationController.h"

namespace {

const engine::Color kInk{0.45f, 0.24f, 0.12f};
const engine::Vector2 kBody{940, 1320};

// Any running tween is killed first, or it would go on writing the scale against the new one. The
// panel is shrunk before it is activated, so it isn't seen at full size for a frame; OutBack then
// swells a little past 1 and settles.
void PopIn(engine::GameObject& panel) {
    engine::Transform& t = panel.GetTransform();
    engine::Tweens::Kill(t);
    t.SetLocalScale({0.92f, 0.92f, 0.92f});
    panel.SetActive(true);
    engine::Tweens::Scale(t, 1, 0.3f).SetEase(engine::Ease::OutBack);
}

// A localized label that moves to the other side of its row in a right-to-left language.
engine::Text& RowLabel(engine::Transform& row, const char* key) {
    engine::Text& label = PopUpShell::Label("TxtName", row, "", {-150, 4}, {400, 100}, 54, kInk);
    label.SetOutlineWidth(0);
    auto& localized = label.GetGameObject().AddComponent<LocalizedText>();
    localized.key = key;
    localized.mirrorsRightToLeft = true;
    return label;
}

// Position is left at zero because the column in Rows places its children; the size of 780 by 140
// is what the column stacks.
engine::Transform& Row(const std::string& name, engine::Transform& rows) {
    engine::RectTransform& line = PopUpShell::Rect(name, rows, {0, 0}, {780, 140});
    UiSprites::Apply(line.GetGameObject().AddComponent<engine::UiImage>(), UiSprites::PanelInner);
    return line.GetTransform();
}

}  // namespace

void SettingsPopupManager::Start() {
    // The parent of the switch is its whole row, so the label and the background go with it.
    if (!Configs::IsSupportHaptic && vibrationSwitchButton)
        vibrationSwitchButton->GetTransform().GetParent()->GetGameObject().SetActive(false);
    InitPopUp();
    OstrelNativeCode* bridge = OstrelNativeCode::instance.Get();
    if (txt_ver)
        txt_ver->SetText("v_" + OstrelNativeCode::AppVersion() + "_" +
                         (bridge ? bridge->getUserAgent() : ""));
}

void SettingsPopupManager::OnEnable() {
    // A language change while the popup was disabled reached no handler, so the name is read
    // afresh on each enable.
    ShowLanguageName();
    if (LanguageLoader* l = LanguageLoader::Instance.Get())
        languageHandle = l->languageChanged.Add([this] { ShowLanguageName(); });
}

void SettingsPopupManager::OnDisable() {
    if (LanguageLoader* l = LanguageLoader::Instance.Get()) l->languageChanged.Remove(languageHandle);
}

void SettingsPopupManager::ShowLanguageName() {
    // RegisterPrefab adds this component before it assigns the label, so the first call may find
    // none.
    if (!txtLanguageName) return;
    const LanguageLoader* loader = LanguageLoader::Instance.Get();
    txtLanguageName->SetText(loader ? loader->GetLanguageName() : "English");
}

void SettingsPopupManager::InitPopUp() {
    // Each part is optional, so a popup that lacks a switch still fills in the others.
    if (languagePopup) languagePopup->InitData();
    if (musicSwitchButton) musicSwitchButton->SetState(SoundController::GetMusicState());
    if (soundSwitchButton) soundSwitchButton->SetState(SoundController::GetSoundState());
    if (vibrationSwitchButton) vibrationSwitchButton->SetState(VibrationController::GetOffVibrationState());
    if (notificationSwitchButton) notificationSwitchButton->SetState(NotificationController::isOn);
}

void SettingsPopupManager::ShowLanguagePopup() {
    // A panel that is already open is left alone, so a second tap doesn't restart its pop-in.
    if (!languagePanel || languagePanel->IsActiveSelf()) return;
    if (mainPanel) {
        mainPanel->SetActive(false);
        mainPanel->GetTransform().SetLocalScale({0.92f, 0.92f, 0.92f});
    }
    PopIn(*languagePanel);
}

void SettingsPopupManager::CloseLanguagePopup() {
    if (languagePanel) {
        languagePanel->SetActive(false);
        languagePanel->GetTransform().SetLocalScale({0.92f, 0.92f, 0.92f});
    }
    if (mainPanel) PopIn(*mainPanel);
}

void SettingsPopupManager::ClosePopUpClick() {
    // The first tap sets the flag and later ones return here, so tapping both the close button and
    // the backdrop asks for one advert and one closing.
    if (closing) return;
    closing = true;
    // The closing may run after an advert, when the popup could be gone, so the lambda holds a Ref
    // and tests it instead of capturing this.
    engine::Ref<SettingsPopupManager> self(this);
    auto close = [self] {
        if (!self) return;
        // Only "zh" keeps the fallback font after closing; for other languages it is removed here.
        if (static_cast<std::string>(Configs::CurrentLanguage) != "zh")
            if (TextFontManager* fonts = TextFontManager::Instance()) fonts->RemoveNotoSanFallBackFont();
        PopUpAnimation* animation = self->popUp.Get();
        if (!animation) return;
        // This callback captures nothing from the popup, so it doesn't depend on the popup still
        // existing when the animation ends.
        animation->ClosePopUp(true, [] {
            // Released with the popup: the registry must not keep a dead entry for the next opening.
            if (UiManager* ui = UiManager::instance.Get()) ui->RemoveTempUIObj(UiManager::str_keyString);
        });
    };
    IronSourceController* ads = IronSourceController::instance.Get();
    // With no ad controller nothing would call close later, so it runs right away.
    if (!ads) {
        close();
        return;
    }
    EventData_AdInteraction record;
    record.Placement = TrackingPlacement::setting_close;
    record.Ad_format = ad_format::Interstitial;
    // From here the closing is in the hands of the ad controller, which gets close as its
    // callback.
    ads->ShowAdsFull(record, close);
}

// --- the template ------------------------------------------------------------------------------------------

namespace {

// The rows stack from the top, so a hidden switch leaves no gap.
engine::Transform& Rows(engine::Transform& body) {
    engine::RectTransform& rows = PopUpShell::Rect("Rows", body, {0, 40}, {780, 800});
    auto& column = rows.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
    // The four switches and the language row fill the column exactly: 5 * 140 + 4 * 25 = 800. With
    // the vibration row hidden it is 4 * 140 + 3 * 25 = 635, and the free space is left at the
    // bottom.
    column.SetSpacing(25);
    column.SetChildAlignment(engine::TextAnchor::UpperCenter);
    // Control and expansion are off, so the rows keep the size they were built with.
    column.SetChildControlWidth(false);
    column.SetChildControlHeight(false);
    column.SetChildForceExpandWidth(false);
    column.SetChildForceExpandHeight(false);
    return rows.GetTransform();
}

// One table drives the four rows, and its order is their order on screen. A new switch needs an
// entry here and a field in the popup.
void BuildSwitches(SettingsPopupManager& settings, engine::Transform& rows) {
    using Type = SettingPopupSwitchButton::SwitchType;
    struct Spec {
        const char* name;
        const char* key;
        Type type;
        // A pointer to member says which field of the popup receives the switch, so the loop can
        // store each one without a case per type.
        engine::Ref<SettingPopupSwitchButton> SettingsPopupManager::*field;
    };
    const Spec specs[4] = {
        {"MusicSwitch", "music", Type::Music, &SettingsPopupManager::musicSwitchButton},
        {"SoundSwitch", "sound", Type::Sound, &SettingsPopupManager::soundSwitchButton},
        {"VibrationSwitch", "vibration", Type::Vibration, &SettingsPopupManager::vibrationSwitchButton},
        {"NotificationSwitch", "notification", Type::Notification,
         &SettingsPopupManager::notificationSwitchButton},
    };
    for (const Spec& spec : specs) {
        engine::Transform& row = Row(std::string("Row") + spec.name, rows);
        RowLabel(row, spec.key);
        auto& toggle = SettingPopupSwitchButton::Build(spec.name, row, spec.type, {240, 0});
        // No key is set: the component is here for the mirroring, so the switch changes sides
        // together with its label.
        toggle.GetGameObject().AddComponent<LocalizedText>().mirrorsRightToLeft = true;
        settings.*spec.field = toggle;
    }
}

// The panel hangs under the root beside the main body, not inside it. ShowLanguagePopup
// deactivates the body, and a panel within it would vanish too.
void BuildLanguagePanel(SettingsPopupManager& settings, engine::Transform& root) {
    engine::RectTransform& panel = PopUpShell::Rect("LanguagePanel", root, {0, 0}, kBody);
    UiSprites::Apply(panel.GetGameObject().AddComponent<engine::UiImage>(), UiSprites::Panel);
    // Offsets are from the panel's centre: the ribbon sits at y 1320 / 2 - 10 = 650, over the top
    // edge, and is 940 * 0.86 = 808 wide.
    engine::UiImage& ribbon = PopUpShell::Image("Title", panel.GetTransform(), UiSprites::Ribbon,
                                                {0, kBody.y / 2 - 10}, {kBody.x * 0.86f, 150});
    PopUpShell::Label("TxtTitle", ribbon.GetTransform(), "", {0, 12}, {kBody.x * 0.6f, 90}, 64)
        .GetGameObject()
        .AddComponent<LocalizedText>()
        .key = "language";
    engine::RectTransform& box = PopUpShell::Rect("ElementBox", panel.GetTransform(), {0, -30}, {780, 1100});
    auto& list = panel.GetGameObject().AddComponent<LanguagesPopupManager>();
    list.elementBox = box.GetTransform();
    settings.languagePopup = list;
    engine::UiImage& back = PopUpShell::Image("BtnBack", panel.GetTransform(), UiSprites::Close,
                                              {kBody.x / 2 - 30, kBody.y / 2 - 20}, {124, 124});
    engine::Ref<SettingsPopupManager> self(settings);
    (void)back.GetGameObject().AddComponent<engine::Button>().OnClick().Add([self] {
        if (self) self->CloseLanguagePopup();
    });
    // The panel has to start inactive, because ShowLanguagePopup returns at once when it is
    // already active.
    panel.GetGameObject().SetActive(false);
    settings.languagePanel = panel.GetGameObject();
}

}  // namespace

// Call this before the popup is first asked for by its address. Without a current asset system
// nothing is registered. The lambda builds a new object tree on each run, so popups share no
// parts.
void SettingsPopupManager::RegisterPrefab() {
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) return;
    assets->Catalog().RegisterPrefab(kAddress, [] {
        PopUpShell shell = PopUpShell::Build("SettingsPopup", "", kBody);
        shell.title->GetGameObject().AddComponent<LocalizedText>().key = "settings";
        auto& settings = shell.root->AddComponent<SettingsPopupManager>();
        settings.popUp = *shell.animation;
        settings.mainPanel = shell.body->GetGameObject();
        engine::Transform& body = shell.body->GetTransform();
        engine::Transform& rows = Rows(body);
        BuildSwitches(settings, rows);

        engine::Transform& languageRow = Row("RowLanguage", rows);
        RowLabel(languageRow, "language");
        engine::Button& pick = PopUpShell::PillButton("BtnLanguage", languageRow, UiSprites::ButtonBlue, "",
                                                      {200, 0}, {320, 120});
        // The button is made with an empty text; ShowLanguageName fills it through this reference.
        settings.txtLanguageName = pick.GetGameObject().GetComponentInChildren<engine::Text>();
        pick.GetGameObject().AddComponent<LocalizedText>().mirrorsRightToLeft = true;
        settings.txt_ver =
            PopUpShell::Label("TxtVersion", body, "", {0, -kBody.y / 2 + 70}, {760, 60}, 36, kInk);
        settings.txt_ver->SetOutlineWidth(0);
        // The user agent is outside text, so rich text is off and any angle brackets in it show as
        // they are.
        settings.txt_ver->SetRichText(false);

        BuildLanguagePanel(settings, shell.root->GetTransform());
        engine::Ref<SettingsPopupManager> self(settings);
        (void)pick.OnClick().Add([self] {
            if (self) self->ShowLanguagePopup();
        });
        auto close = [self] {
            if (self) self->ClosePopUpClick();
        };
        (void)shell.close->OnClick().Add(close);
        (void)shell.backdrop->OnClick().Add(close);
        // The root is a member of shell, and a return moves a whole local but not its member, so
        // the move is spelled out.
        return std::move(shell.root);
    });
}

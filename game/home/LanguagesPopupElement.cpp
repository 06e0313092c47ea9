/*
 * Builds one row of the language list and handles its tap. Build assembles panel, label and tick
 * and binds the button; InitElement then fills them from a language record. A tap checks this row,
 * stores its symbol as the current language, has the loader apply it and finally asks the list
 * manager to uncheck the other rows. InitElement has to run before the first tap, because the
 * symbol it keeps is what the tap stores.
 */
#include "game/home/LanguagesPopupElement.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/Configs.h"
#include "game/foundation/LanguageLoader.h"
#include "game/foundation/PopUpShell.h"
#include "game/home/LanguagesPopupManager.h"

void LanguagesPopupElement::InitElement(const LanguageData& data) {
    id = data.id;
    symbol = data.symbol;
    languageName = data.name;
    if (nameLanguageText) nameLanguageText->SetText(languageName);
    if (check) check->SetActive(static_cast<std::string>(Configs::CurrentLanguage) == symbol);
}

void LanguagesPopupElement::ElementClick() {
    SetLanguage();
    if (LanguagesPopupManager* list = LanguagesPopupManager::Instance()) list->HideAllElements(*this);
}

void LanguagesPopupElement::SetLanguage() {
    if (check) check->SetActive(true);
    // ApplyLanguage takes no argument, so the choice has to be in Configs before the call.
    Configs::CurrentLanguage = symbol;
    if (LanguageLoader* loader = LanguageLoader::Instance.Get()) loader->ApplyLanguage();
}

void LanguagesPopupElement::Uncheck() {
    if (check) check->SetActive(false);
}

LanguagesPopupElement& LanguagesPopupElement::Build(engine::Transform& box) {
    engine::RectTransform& row = PopUpShell::Rect("LanguageRow", box, {0, 0}, {760, 104});
    UiSprites::Apply(row.GetGameObject().AddComponent<engine::UiImage>(), UiSprites::PanelInner);
    auto& element = row.GetGameObject().AddComponent<LanguagesPopupElement>();
    element.nameLanguageText =
        PopUpShell::Label("TxtName", row.GetTransform(), "", {-40, 2}, {560, 90}, 50, {0.45f, 0.24f, 0.12f});
    element.nameLanguageText->SetOutlineWidth(0);
    engine::UiImage& tick =
        PopUpShell::Image("Check", row.GetTransform(), UiSprites::Tick, {320, 0}, {80, 80});
    tick.SetRaycastTarget(false);
    element.check = tick.GetGameObject();
    // The click handler holds a Ref and tests it, so a click after the row is gone does nothing.
    engine::Ref<LanguagesPopupElement> self(element);
    (void)row.GetGameObject().AddComponent<engine::Button>().OnClick().Add([self] {
        if (self) self->ElementClick();
    });
    return element;
}

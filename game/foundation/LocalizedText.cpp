/*
 * Fills the label from its string table and mirrors its place for Arabic. Refresh does both, and
 * is reached from Set, from OnEnable and, while enabled, from the loader's languageChanged event.
 */
#include "game/foundation/LocalizedText.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/Configs.h"
#include "game/foundation/LanguageLoader.h"
#include "game/foundation/TGlobal.h"

bool LocalizedText::IsRightToLeft() {
    return static_cast<std::string>(Configs::CurrentLanguage) == "ar";
}

void LocalizedText::Set(std::string newKey, std::string newVar) {
    key = std::move(newKey);
    var = std::move(newVar);
    Refresh();
}

void LocalizedText::Refresh() {
    if (!key.empty())
        if (auto* text = GetGameObject().GetComponent<engine::Text>())
            text->SetText(TGlobal::GetLocalizedString(table, key, var));
    if (!mirrorsRightToLeft) return;
    auto* rect = GetGameObject().GetComponent<engine::RectTransform>();
    if (!rect) return;
    // Taken once, before the first flip: read again at -40, an authored 40 would be lost and the
    // next Arabic refresh would flip it back.
    if (!placeTaken) {
        leftToRightX = rect->GetAnchoredPosition().x;
        placeTaken = true;
    }
    rect->SetAnchoredPosition(
        {IsRightToLeft() ? -leftToRightX : leftToRightX, rect->GetAnchoredPosition().y});
}

void LocalizedText::OnEnable() {
    // Catches up with a language applied while this was disabled and not subscribed.
    Refresh();
    if (LanguageLoader* l = LanguageLoader::Instance.Get())
        languageHandle = l->languageChanged.Add([this] { Refresh(); });
}

void LocalizedText::OnDisable() {
    // The handler captures this, so it must not outlast the enabled state.
    if (LanguageLoader* l = LanguageLoader::Instance.Get()) l->languageChanged.Remove(languageHandle);
}

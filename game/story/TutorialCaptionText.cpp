/*
 * Keeps a caption's text in step with the selected language: it writes the string on enable and
 * again at each locale change, until it is disabled.
 */
#include "game/story/TutorialCaptionText.h"

#include "engine/l10n/Localization.h"
#include "engine/ui/Text.h"
#include "game/foundation/TGlobal.h"

void TutorialCaptionText::OnEnable() {
    Show();
    if (engine::Localization* l10n = engine::Localization::Current())
        localeChanged = l10n->selectedLocaleChanged.Add([this] { Show(); });
}

void TutorialCaptionText::OnDisable() {
    if (engine::Localization* l10n = engine::Localization::Current())
        l10n->selectedLocaleChanged.Remove(localeChanged);
}

// Leaves the text as it is while the key is empty or the localization is not ready.
void TutorialCaptionText::Show() {
    engine::Localization* l10n = engine::Localization::Current();
    if (text && !key.empty() && l10n && l10n->IsReady())
        text->SetText(TGlobal::GetLocalizedString("Zorv", key));
}

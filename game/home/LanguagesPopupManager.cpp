/*
 * Fills the settings' language box with one row per loaded language and keeps the check mark
 * exclusive: a tapped row checks itself, then calls HideAllElements to uncheck its siblings.
 * InitData only adds rows and removes none, so a second call on the same box would double the
 * list.
 */
#include "game/home/LanguagesPopupManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/LanguageLoader.h"
#include "game/foundation/TextFontManager.h"
#include "game/home/LanguagesPopupElement.h"

namespace {

// The 104 height of a row from LanguagesPopupElement::Build plus a gap of 8.
constexpr float kRowPitch = 112;

}  // namespace

void LanguagesPopupManager::InitData() {
    engine::Transform* box = elementBox.Get();
    if (!box) return;
    const LanguageLoader* loader = LanguageLoader::Instance.Get();
    if (!loader || !loader->languages || loader->languages->values.empty()) {
        engine::Log::Write("LanguagesPopupManager: no language list; the list stays empty");
    } else {
        const auto& values = loader->languages->values;
        // Centres the column on y 0: three languages give 2 * 112 * 0.5 = 112, so the rows sit at
        // 112, 0 and -112.
        const float top = (static_cast<float>(values.size()) - 1) * kRowPitch * 0.5f;
        for (std::size_t i = 0; i < values.size(); ++i) {
            LanguagesPopupElement& row = LanguagesPopupElement::Build(*box);
            if (auto* rect = row.GetGameObject().GetComponent<engine::RectTransform>())
                rect->SetAnchoredPosition({0, top - static_cast<float>(i) * kRowPitch});
            row.GetGameObject().SetActive(true);
            row.InitElement(values[i]);
        }
    }
    if (TextFontManager* fonts = TextFontManager::Instance()) fonts->LoadNotoSanFallBackFont();
}

void LanguagesPopupManager::HideAllElements(const LanguagesPopupElement& clicked) {
    engine::Transform* box = elementBox.Get();
    if (!box) return;
    for (int i = 0; i < box->GetChildCount(); ++i)
        if (auto* row = box->GetChild(i).GetGameObject().GetComponent<LanguagesPopupElement>())
            if (row != &clicked) row->Uncheck();
}

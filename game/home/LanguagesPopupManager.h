#pragma once
// The settings' language list: one row per language of the list file, in its order, built anew each time
// the settings open; the Chinese fallback font is added while it shows so that every name can be drawn.
// One per open settings popup.
#include "engine/scene/Ref.h"
#include "game/foundation/Singleton.h"

namespace engine {
class Transform;
}
class LanguagesPopupElement;

class LanguagesPopupManager final : public Singleton<LanguagesPopupManager> {
  public:
    engine::Ref<engine::Transform> elementBox;

    void InitData();
    // Every row but clicked loses its check mark.
    void HideAllElements(const LanguagesPopupElement& clicked);
};

#pragma once
// One row of the settings' language list: the language's own name and a check mark on the current one.
// A tap makes its language the game's at once.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/foundation/LanguageData.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

class LanguagesPopupElement final : public engine::Component {
  public:
    int id = 0;
    std::string symbol;
    std::string languageName;
    engine::Ref<engine::Text> nameLanguageText;
    engine::Ref<engine::GameObject> check;

    void InitElement(const LanguageData& data);
    void ElementClick();
    void SetLanguage();
    void Uncheck();
    bool IsChecked() const { return check && check->IsActiveSelf(); }

    // A new row under box, in the game's look, its tap bound to ElementClick.
    static LanguagesPopupElement& Build(engine::Transform& box);
};

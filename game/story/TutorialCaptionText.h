#pragma once
// A caption of a tutorial template that shows a string of the table "Zorv" in the current language, also
// when the language arrives or changes after the template was made. A component on the text's object.
#include <string>

#include "engine/events/EventHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

class TutorialCaptionText final : public engine::Component {
  public:
    engine::Ref<engine::Text> text;
    std::string key;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Show();
    engine::EventHandle localeChanged;
};

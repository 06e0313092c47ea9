#pragma once
// Keeps a text in the current language: its entry of a string table ("XXX" replaced by var), read again
// each time a language is applied, and its horizontal place mirrored while that language reads right to
// left. A component beside the Text; with no key it only mirrors its object (a switch beside a label).
#include <string>

#include "engine/events/EventHandle.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

class LocalizedText final : public engine::Component {
  public:
    std::string table = "Zorv";
    std::string key;
    std::string var;
    bool mirrorsRightToLeft = false;  // its anchored x flips sign in a right-to-left language

    void Set(std::string newKey, std::string newVar = {});
    void Refresh();

    // Arabic is the one right-to-left language of the list.
    static bool IsRightToLeft();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::EventHandle languageHandle;
    bool placeTaken = false;
    float leftToRightX = 0;
};

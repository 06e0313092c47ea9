#pragma once
// Shows a narration one line after another on a UI text: each line replaces the one before and fades in,
// the next follows delayBetweenParts seconds after the fade ends, and onComplete runs once the last line has
// faded in, after which the handler's own object goes. A component on an object of its own (see
// TextDisplayUtility); a pending line is dropped with the component.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "engine/ui/Text.h"

class TextDisplayHandler final : public engine::Component {
  public:
    static constexpr float kFadeSeconds = 0.85f;

    engine::Ref<engine::Text> uiText;
    std::string fullText;
    float delayBetweenParts = 0;  // seconds from one line's fade-in to the next line
    std::vector<std::string> textParts;
    int currentPartIndex = 0;
    std::function<void()> onComplete;

    // Fills the fields, splits the text and shows its first line.
    void Initialize(engine::Text& text, std::string textToWrite, float delay, std::function<void()> done);
    // Cut at every line feed; empty pieces count, so a trailing line feed gives an empty last line.
    static std::vector<std::string> SplitTextIntoParts(const std::string& text);
    // The current line fading in; nothing once past the last.
    void DisplayNextPart();

  private:
    engine::Task<void> DisplayNextPartLater();
};

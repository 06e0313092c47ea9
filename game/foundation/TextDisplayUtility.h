#pragma once
// Starts a line-by-line narration on a UI text (see TextDisplayHandler). Static.
#include <functional>
#include <string>

#include "engine/ui/Text.h"

class TextDisplayHandler;

class TextDisplayUtility {
  public:
    // A new object "TextDisplayHandlerObject" with its handler, showing the first line at once.
    static TextDisplayHandler& AddWriter_Static(engine::Text& uiText, std::string textToWrite,
                                                float delayBetweenParts, std::function<void()> onComplete);
};

/*
 * Runs the narration as a chain: each finished fade advances the index, then either a delayed
 * coroutine shows the next line or the handler's object is destroyed and the completion callback
 * runs. The fade callback and the delay both hold a reference to the component and do nothing once
 * it is gone. If the text is gone when a line is due, the chain stops without calling onComplete.
 */
#include "game/foundation/TextDisplayHandler.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/Awaitables.h"
#include "engine/ui/UiTweens.h"

void TextDisplayHandler::Initialize(engine::Text& text, std::string textToWrite, float delay,
                                    std::function<void()> done) {
    uiText = text;
    fullText = std::move(textToWrite);
    delayBetweenParts = delay;
    onComplete = std::move(done);
    textParts = SplitTextIntoParts(fullText);
    // Must be reset before the first line is shown, since the display reads its line by this
    // index.
    currentPartIndex = 0;
    DisplayNextPart();
}

std::vector<std::string> TextDisplayHandler::SplitTextIntoParts(const std::string& text) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (std::string::size_type end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

void TextDisplayHandler::DisplayNextPart() {
    if (currentPartIndex < 0 || currentPartIndex >= static_cast<int>(textParts.size())) return;
    engine::Text* text = uiText.Get();
    if (!text) return;
    text->SetText(textParts[static_cast<std::size_t>(currentPartIndex)]);
    text->SetAlpha(0);
    engine::Ref<TextDisplayHandler> self(this);
    engine::UiTweens::Fade(*text, 1, kFadeSeconds).OnComplete([self] {
        if (!self) return;
        ++self->currentPartIndex;
        if (self->currentPartIndex < static_cast<int>(self->textParts.size())) {
            self->DisplayNextPartLater().Forget();
            return;
        }
        // Moved to a local first, because destroying the object takes the member with it; the
        // callback then runs without touching the handler.
        std::function<void()> done = std::move(self->onComplete);
        self->onComplete = nullptr;
        engine::Destroy(self->GetGameObject());
        if (done) done();
    });
}

engine::Task<void> TextDisplayHandler::DisplayNextPartLater() {
    engine::Ref<TextDisplayHandler> self(this);
    co_await engine::Delay(static_cast<int>(std::lround(delayBetweenParts * 1000)));
    if (self) DisplayNextPart();
}

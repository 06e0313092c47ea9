/*
 * Creates a scene object to carry a handler and starts the narration on it at once.
 */
#include "game/foundation/TextDisplayUtility.h"

#include "engine/scene/GameObject.h"
#include "game/foundation/TextDisplayHandler.h"

TextDisplayHandler& TextDisplayUtility::AddWriter_Static(engine::Text& uiText, std::string textToWrite,
                                                         float delayBetweenParts,
                                                         std::function<void()> onComplete) {
    engine::GameObject& g = engine::GameObject::Create("TextDisplayHandlerObject");
    auto& handler = g.AddComponent<TextDisplayHandler>();
    handler.Initialize(uiText, std::move(textToWrite), delayBetweenParts, std::move(onComplete));
    // The reference stays valid only while the handler's object lives, and that object is
    // destroyed after the last fade.
    return handler;
}

/*
 * Cycles the dots behind a loading label: OnEnable takes the base text, Update advances the step
 * and Apply writes both to the label.
 */
#include "game/foundation/LoadingTextAnimation.h"

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

void LoadingTextAnimation::OnEnable() {
    engine::Text* text = GetGameObject().GetComponentInChildren<engine::Text>(true);
    if (!text) return;
    // Trailing dots are stripped, so "Loading..." cycles from "Loading" and enabling again does
    // not pile them up.
    baseText = text->GetText();
    while (!baseText.empty() && baseText.back() == '.') baseText.pop_back();
    elapsed = 0;
    dots = 0;
    Apply();
}

void LoadingTextAnimation::Update() {
    elapsed += engine::Time::UnscaledDeltaTime();
    if (elapsed < secondsPerStep) return;
    elapsed = 0;
    // Runs 0, 1, 2, 3 and back to 0, so one step shows no dots.
    dots = (dots + 1) % 4;
    Apply();
}

void LoadingTextAnimation::OnDisable() {
    dots = 0;
    Apply();
}

void LoadingTextAnimation::Apply() {
    if (engine::Text* text = GetGameObject().GetComponentInChildren<engine::Text>(true))
        text->SetText(baseText + std::string(static_cast<std::size_t>(dots), '.'));
}

/*
 * Moves two sprites between their looks by alpha alone: ShowActionComplete tweens them and reports
 * back when the main sprite's fade ends, while PreviewNextState and SetActiveState write the end
 * alphas directly.
 */
#include "game/chapter/FadeStoryObject.h"

#include "engine/tween/Tweens.h"

namespace {

constexpr float kFade = 0.25f;

engine::Tween FadeTo(engine::SpriteRenderer& sprite, float alpha) {
    // The getter and setter run while the tween plays, so they hold a Ref and check it in case the
    // sprite is destroyed mid-fade.
    engine::Ref<engine::SpriteRenderer> s(&sprite);
    return engine::Tweens::ToAlpha(
        sprite, [s] { return s ? s->GetColor() : engine::Color::White(); },
        [s](engine::Color c) {
            if (s) s->SetColor(c);
        },
        alpha, kFade);
}

void SetWhite(engine::SpriteRenderer& sprite, float alpha) {
    sprite.SetColor(engine::Color{1, 1, 1, alpha});
}

}  // namespace

void FadeStoryObject::ShowActionComplete(std::function<void()> onComplete) {
    engine::SpriteRenderer* sprite = spriteRenderer.Get();
    if (!isFadeOut)
        if (engine::SpriteRenderer* old = oldSpriteRenderer.Get()) FadeTo(*old, 0);
    if (sprite) {
        engine::Ref<FadeStoryObject> self(this);
        FadeTo(*sprite, isFadeOut ? 0.0f : 1.0f).OnComplete([self, onComplete = std::move(onComplete)] {
            if (!self) return;
            self->ShowFxComplete(nullptr);
            if (onComplete) onComplete();
        });
    }
    // Calls the base version by name: the override below would write the final alphas at once and
    // cut across the fades just started.
    StoryObject::SetActiveState();
}

void FadeStoryObject::PreviewNextState() {
    // Either flag puts the preview at alpha 0; the old sprite is left as it is.
    if (engine::SpriteRenderer* sprite = spriteRenderer.Get())
        SetWhite(*sprite, isFadeOut || isHideNextItemInUnlock ? 0.0f : 1.0f);
}

void FadeStoryObject::SetActiveState() {
    if (!IsEarned()) return;
    if (engine::SpriteRenderer* old = oldSpriteRenderer.Get()) SetWhite(*old, 0);
    if (engine::SpriteRenderer* sprite = spriteRenderer.Get()) SetWhite(*sprite, isFadeOut ? 0.0f : 1.0f);
    StoryObject::SetActiveState();
}

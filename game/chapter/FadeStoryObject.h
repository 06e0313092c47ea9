#pragma once
// A story object whose new look fades in over the old one (or that fades out when earned).
#include "engine/render/SpriteRenderer.h"
#include "game/chapter/StoryObject.h"

class FadeStoryObject : public StoryObject {
  public:
    bool isFadeOut = false;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::SpriteRenderer> oldSpriteRenderer;  // optional: fades out as the new one fades in

    void ShowActionComplete(std::function<void()> onComplete) override;
    void PreviewNextState() override;
    void SetActiveState() override;
};

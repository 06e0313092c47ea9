#pragma once
// Shows the crown of the session's colour on a UI image or, lacking one, on a world sprite. A component
// on the icon's object; it picks the crown when it starts.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class SpriteRenderer;
class UiImage;
}  // namespace engine

class CrowChallengeIcon : public engine::Component {
  public:
    engine::Ref<engine::UiImage> crownIcon;
    engine::Ref<engine::SpriteRenderer> sprIconCrown;

    // An empty colour becomes "crown_blue"; a colour without a crown picture changes nothing.
    void GetAciveCrown();

  protected:
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

#pragma once
// One result star of the level-complete panel: it turns, grows and settles into its place from the pose
// the template gives it.
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/task/Task.h"
#include "engine/ui/UiImage.h"

class StarWin final : public engine::Component {
  public:
    engine::Ref<engine::Transform> star;
    engine::Ref<engine::ParticleSystem> vfx;
    engine::Ref<engine::UiImage> imgStar;

    engine::Task<void> Active();
};

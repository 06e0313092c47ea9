#pragma once
// The last warning before a level is given up: what will be lost (a life and the level's crowns).
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "engine/ui/Text.h"

class YouWillLosePopup final : public engine::Component {
  public:
    engine::Ref<engine::Transform> container;
    engine::Ref<engine::Text> txtYouWillLose;
    engine::Ref<engine::GameObject> crownIcon;
    engine::Ref<engine::Text> txtCrownCount;
    bool isShowing = false;  // fully shown: the next close gives the level up

    engine::Task<void> InitAndShow();

    // The warning's template part under parent, inactive and shrunk to nothing until InitAndShow.
    static YouWillLosePopup& Build(engine::Transform& parent, engine::Vector2 position, engine::Vector2 size);
};

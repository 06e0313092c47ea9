#pragma once
// Moves the HUD elements that depend on whether adverts are removed, then lays the slot bar out again.
// A scene manager of the level scene, reached through Instance().
#include <vector>

#include "engine/events/Event.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/foundation/Singleton.h"

struct UIElementPosition {
    engine::Ref<engine::Transform> element;
    bool isLocalPostion = false;
    engine::Vector3 defaultPosition;
    bool useCurrentDefaultPosition = false;  // without adverts removed, leave the element where it is
    engine::Vector3 newPosition;             // where it goes when adverts are removed

    void SetPosition(bool isUseNewPos);
    void SetTranform(engine::Transform& _element);
};

class UIPositionManager final : public Singleton<UIPositionManager> {
  public:
    std::vector<UIElementPosition> uiElementPositions;
    // Raised by the remove-ads grants after they repositioned; the board objects follow.
    engine::Event<> onResizeBanner;

    void SetPosition(bool isUseNewPos);
};

#pragma once
// One star of the rate-us popup: its place in the row and its lit picture.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

class RateUsStarSelect final : public engine::Component {
  public:
    int index = 0;  // 0 to 4
    engine::Ref<engine::GameObject> imgStar;

    void StarClick();
    void SetActive();
    void SetDeActive();
    bool IsLit() const { return imgStar && imgStar->IsActiveSelf(); }
};

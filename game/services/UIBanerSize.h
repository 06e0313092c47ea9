#pragma once
// The area the level screen keeps free for the bottom banner: its height follows Configs::bannerHeight
// when it starts, its width is left as laid out. The first instance keeps `instance`; a later one removes
// its own object.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"

class UIBanerSize : public engine::Component {
  public:
    static inline engine::Ref<UIBanerSize> instance;

    engine::Ref<engine::RectTransform> banner;

    void SetAdsAreaSize();

  protected:
    void Awake() override;
    void Start() override;
};

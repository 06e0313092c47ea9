#pragma once
// The crown challenge's introduction: what crowns are and what they pay. Its first close ever opens the
// crown road map. Opened and released through UiManager; its template is registered under its address.
#include "engine/scene/Component.h"

class CrownChallengeIntroduceManager : public engine::Component {
  public:
    static constexpr const char* kAddress =
        "Assets/ZorvResources/UI/CrownChallengeIntroduce/CrownChallengeIntroduce.prefab";
    static constexpr const char* FirstOpenKey = "FirstOpenCrown";
    bool isClick = false;

    // Acts on the first press only.
    void HideIntroduce();
    static void RegisterPrefab();
};

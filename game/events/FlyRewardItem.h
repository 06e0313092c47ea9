#pragma once
// A token that flies across the home screen into where it is counted: the won level's token into the level
// chest, each earned star into the star chest. It swells, waits, then jumps along an arc to the target,
// shrinking (and turning, when asked) on the way. A component on a UI object of the home screen, hidden
// when idle; the caller shows and hides it.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/SfxClip.h"

class FlyRewardItem : public engine::Component {
  public:
    engine::Ref<engine::Text> txtCount;
    engine::Ref<engine::UiImage> itemSprite;

    void SetItemCount(const std::string& count);
    // Completes on arrival, after onMoveComplete (may be empty). jumPower is in hundreds of canvas units;
    // negative arcs below the straight line. sfxClip none plays nothing.
    engine::Task<void> FlytoTarget(engine::Transform& target, float scaleTo, float flyTime, float jumPower,
                                   bool isRoatte, std::function<void()> onMoveComplete, SfxClip sfxClip);
};

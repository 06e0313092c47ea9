#pragma once
// One row of the race panel: a participant's avatar, name, progress and car on its road, its medal, and
// the claim button when that row wins a prize. The car drives from where it stood at the last opening to
// the current progress, 0.15 s per level. A component on the row's object.
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/events/LevelRacePlayer.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
class UiImage;
}  // namespace engine

class LevelRacePlayerItemView : public engine::Component {
  public:
    engine::Ref<engine::UiImage> roadNormalItem;
    engine::Ref<engine::UiImage> roadDisItem;
    engine::Ref<engine::Text> txtpPayerName;
    engine::Ref<engine::Text> txtProgress;
    engine::Ref<engine::RectTransform> carTF;
    engine::Ref<engine::UiImage> borderAvatar;
    engine::Ref<engine::UiImage> avatar;
    engine::Ref<engine::Text> avatarLetter;  // the avatar's picture: the name's initial on its colour
    engine::Ref<engine::GameObject> btnClaim;
    engine::Ref<engine::UiImage> medal;
    float startPosX = -163;
    float endPosX = 184;
    float distanceUnit = 0;
    int rank = 0;  // the place this row stands for; chooses the prize and the claim text
    float lastPosX = 0;
    float currentPosX = 0;
    bool IsRuningCar = false;
    LevelRacePlayer levelRacePlayer;

    void InitLevelRaceItem(const LevelRacePlayer& participant, int index, int target);
    void SetNormalState();
    engine::Task<void> ShowRunCarAnim();
    void SetPlayerTextColor(engine::Color colour);
    void SetLoseState(engine::Color colour);
    void SetClaimableState();
    void ClaimReward();

  protected:
    void RemapReferences(const engine::CloneMap& map) override;
};

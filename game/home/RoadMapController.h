#pragma once
// The road map of the home page: a row of nodes around the current level, laid out once the level window
// is in, and the advance after a win, which is the one place the level index moves on from a won level.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/foundation/Singleton.h"
#include "game/home/RoadMapLayout.h"

class QuestItemDelivery;
class RoadMapNodeDisplay;

namespace engine {
class Button;
class Transform;
}  // namespace engine

class RoadMapController final : public Singleton<RoadMapController> {
  public:
    static constexpr int kNodeCount = 7;
    static constexpr float kNodeSpacing = 176;

    std::vector<engine::Ref<RoadMapNodeDisplay>> roadMapNodeDisplay;
    engine::Ref<QuestItemDelivery> questItemDelivery;  // set in the scene
    int centerIndex = 3;
    bool IsLevelUpdateHandled = false;
    bool IsLaidOut = false;

    // The nodes in a row under road; their Play buttons call onPlay.
    void Build(engine::Transform& road, const std::function<void()>& onPlay);
    void ShowLevelRoadMap();
    // The after-win sequence; the flow waits on IsLevelUpdateHandled, not on this task.
    engine::Task<void> UpdateRoadMap();
    engine::Task<void> RunNodeAnimated();
    // Plays the current chapter's outro and calls actionDone at its end, once the home music is back.
    void ShowOutro(std::function<void()> actionDone);
    // The Play button now in the centre: it moves to the next node with the advance.
    engine::Button* PlayButton() const;
    RoadMapFacts Facts() const;

  protected:
    void Start() override;

  private:
    engine::Task<void> LayOutWhenLevelsAreIn();
    // The won level's quest item into the chapter scene, awaited to the delivery's last step.
    engine::Task<void> DeliverQuestItem(std::optional<std::string> item);
    // After the chapter's last quest: its outro cinematic, when one plays, to its end.
    engine::Task<void> OutroCheck();
    engine::Task<void> ShowUI();
    void Advance(int wonIndex);
    int playNode = 3;
    bool advanced = false;
};

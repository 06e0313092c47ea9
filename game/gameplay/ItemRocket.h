#pragma once
// The bomb on the board (its model is an airplane): a tap launches rockets copied from its model, each on a
// cubic Bezier curve to one trash object, which it destroys. Also the level-start bomb (six rockets fired in
// place). A component on the bomb object beside its MatchObject; the rockets' flights run on after Active.
#include <array>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/gameplay/RocketModelItem.h"

class MatchObject;

class ItemRocket final : public engine::Component {
  public:
    static constexpr int NumSamples = 100;
    static constexpr int BoardBombRockets = 3;
    using ArcLengths = std::array<float, NumSamples + 1>;

    engine::Ref<RocketModelItem> model;  // the visible model, also the rockets' template
    int targetAttack = 0;
    std::vector<engine::Ref<MatchObject>> targetObjs;  // empty where no target was found
    std::vector<engine::Ref<RocketModelItem>> rocketModel;
    engine::Ref<MatchObject> matchObject;
    engine::Ref<engine::GameObject> vfxHighLight;
    float initialSpeed = 12;  // world units per second of game time along the curve
    float rotateSpeed = 20;   // turn rate factor

    // Completes once the last rocket has been launched; _target must be at least 1.
    engine::Task<void> Active(int _target, bool activeInplace);
    engine::Task<void> FlyTowardsTarget(engine::Ref<RocketModelItem> rocketModelItem,
                                        engine::Ref<MatchObject> target);

    static engine::Vector3 BezierPoint(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                       engine::Vector3 p3, float t);
    // The curve parameter at which the distance travelled along the table's curve is reached; 1 beyond it.
    static float FindTFromDistance(float distance, const ArcLengths& arcLengths);
    static ArcLengths BuildArcLengths(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                      engine::Vector3 p3);

  protected:
    void Start() override;

  private:
    engine::Task<void> Shake(engine::Transform& t);
    engine::Task<void> NoTargetEnding();
};

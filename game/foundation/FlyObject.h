#pragma once
// A small world-space item that pops in with a count label and flies to where the reward is counted (the
// crown counter, the road map's Play button, the header's lives). x and y move by two tweens of one
// duration with different eases, which bends the path; a landing on a DestinationOfFlyObject bumps it.
// A component on the item's object; the caller owns the item and hides or destroys it after the flight.
//
// None of the operations takes a cancellation token: disabling the item does not stop a flight, and an
// awaiting caller resumes when the tween ends or is killed (a new FlytoTarget kills every tween on the
// item's transform, awaited ones included).
#include <functional>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/task/Task.h"
#include "engine/tween/Ease.h"
#include "engine/ui/WorldText.h"

class FlyObject : public engine::Component {
  public:
    bool useFlyFuncOnly = false;                     // used for flights only: not hidden when enabled
    engine::Ref<engine::SpriteRenderer> itemSprite;  // looked up on the object when empty
    engine::Ref<engine::WorldText> txtCount;
    engine::Ref<engine::ParticleSystem> flyTrail;
    engine::Vector3 oldPos;  // world position when last enabled

    // --- appearing; each completes when the pop-in ends (0.25 s)
    // Label "x" + count, fade in, trail on, scale to 1 with a back-out ease.
    engine::Task<void> Show(std::string count);
    // The picture at the address, then the same pop-in to 1.25 (back-out, overshoot 3); the label is kept.
    // A picture that cannot be loaded fails the task with the loader's error; the item stays hidden.
    engine::Task<void> ShowLikeItem(std::string iconPath);

    // --- flights
    // Swells to 1.2 (0.35 s), waits 50 ms, then shrinks to 0.75 while flying to the target's world x and y
    // (x default ease, y back-in with overshoot 0.1) over flyTime seconds; z stays. Lands with a haptic tap
    // and the destination's bump when the target has one. The target's position is read as the move starts.
    engine::Task<void> FlytoTarget(engine::Transform& target, float flyTime);
    // The bent flight with the caller's eases, after the 1.2 swell; a haptic tap at the end, no landing bump.
    engine::Task<void> FlyToPosition(engine::Vector3 target, engine::Ease easeX, engine::Ease easeY,
                                     float overShootX, float overShootY, float flyTime);
    engine::Task<void> FlyToPos(engine::Vector3 target, float flyTime, std::function<void()> onMoveDone);
    // Along a quadratic Bezier arc raised by half the distance above the midpoint, frame by frame; the first
    // step is taken in the frame of the call. flyTime 0 or less lands in that first step.
    engine::Task<void> FlyToPositionAsync(engine::Vector3 target, float flyTime,
                                          std::function<void()> onMoveDone);

    void ResetPosition();
    static engine::Vector3 GetPoint(engine::Vector3 startPoint, engine::Vector3 controlPoint,
                                    engine::Vector3 endPoint, float t);
    // The label as given, without the "x".
    void SetItemCount(const std::string& count);

  protected:
    void OnEnable() override;
    void RemapReferences(const engine::CloneMap& map) override;

  private:
    engine::Task<void> PopIn(float toScale, float overshoot);
    void SetSpriteAlpha(float alpha);
};

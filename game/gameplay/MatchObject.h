#pragma once
// Every tappable object of a level: goal and trash objects and the special ones (crowns, clock, bomb). It
// hangs over the board until its physics starts, is pressed and tapped through the pointer, and carries out
// the motions the slot bar asks for: the flight into a slot, moves between slots, bumps, the merge and the
// return to the board by undo. A component on the root of an object instance; lives with the level scene
// (objects that leave play are deactivated, never destroyed).
#include <functional>
#include <memory>
#include <string>

#include "engine/events/EventHandle.h"
#include "engine/input/Pointer3DHandler.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "engine/tween/Tween.h"
#include "game/gameplay/M3ObjectSoundFx.h"
#include "game/gameplay/PlaneBox.h"
#include "game/gameplay/UnderBoxController.h"

class UIPositionManager;

class MatchObject : public engine::Component, public engine::Pointer3DHandler {
  public:
    using FlyType = UnderBoxController::FlyType;

    MatchObject() = default;
    // A copy takes the template values only (fixMinScale); its state starts fresh.
    MatchObject(const MatchObject& other);

    bool clicked = false;       // a tap was accepted; later taps are ignored until cleared
    bool isDestroying = false;  // reserved as a rocket target; taps are ignored
    bool isBlockByTut = false;  // the press and release rules ignore the object
    std::string type;           // the object's name without "(Clone)"
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<engine::Collider> meshCollider;
    engine::Ref<PlaneBox> planeBox;           // the slot it occupies or flies to; empty on the board
    engine::Ref<PlaneBox> flyTargetplaneBox;  // the slot of the latest flight request
    engine::Ref<engine::MeshRenderer> meshRenderer;
    bool isClick = false;      // a press began on it; a release now taps it
    bool isMouseOver = false;  // it is the pressed object
    engine::Ref<engine::Outline> matchObjectOutLine;
    engine::Tween loopAnimInPlane;        // idle bobbing in the bar
    bool isMoving = false;                // a flight runs
    bool isDestroy = false;               // the merge has begun
    engine::Ref<engine::Transform> body;  // the first child
    float modelHeight = 0;
    float currentHeight = 0;
    float minScale = 0;
    float fixMinScale = -1;  // template value; -1 means none
    bool isInBoard = false;  // landed in a slot; false again after undo
    std::unique_ptr<engine::CancellationTokenSource> cancellationTokenSource;  // of a pending DestroyObject
    int currentPlaneBoxIndex = 0;
    engine::Ref<M3ObjectSoundFx> m3ObjectSoundFx;

    // --- set-up
    // Completes an object instance made from a bare template: this component on the root, and on the body
    // (its first child) the outline, switched off, and the sound holder when they are missing.
    static MatchObject& Attach(engine::GameObject& root);
    engine::Task<void> InitMatchObject();
    void CaculateModelHeight();

    // --- the tap (fire-and-forget)
    void ClickMoveToBox(bool isVibration);
    void ResetMatchObject() { clicked = false; }

    // --- physics
    void CancelGravity();
    void DisablePhysics();
    void EnableMeshCollider();
    void EnablePhysics();

    // --- looks
    void ShowHint();
    void HideHint();
    void EnableOutLine(int size);
    void DisableOutLine();
    void SetShadows(bool enable);
    void SetRenderQueue(int renderQueue);
    void SetSpecularHighlights();
    void ScaleToMin();

    // --- motion
    // Into a slot: from the board on an arc (ContextToBased) or between slots by jumps (BasedToBased).
    // time: seconds.
    engine::Task<void> FlyToTarget(PlaneBox& _planeBox, FlyType flyType, std::function<void()> onComplete,
                                   float time);
    engine::Task<void> JumpToPos(PlaneBox& _planeBox, float jumPower, float time);
    // The quadratic arc from start to end through start + offset, stepped every frame on game time.
    engine::Task<void> IeFlyToTarget(engine::Transform& t, engine::Vector3 start, engine::Vector3 end,
                                     engine::Vector3 offset, float time, std::function<void()> complete,
                                     engine::CancellationToken token = {});
    static engine::Vector3 CalculateOffset(const engine::Vector3& start, const engine::Vector3& end);
    static engine::Vector3 EvaluateBezier(const engine::Vector3& start, const engine::Vector3& control,
                                          const engine::Vector3& end, float t);
    void SetPlaceAnim(PlaneBox& planeBox);
    void SetCorrectAnim(float delay);
    engine::Task<void> MergeMove(std::function<void()> onComplete, bool isPlaySound);
    void PlayDestroyVfx();
    // Leaves the session's object list at once; deactivated after t ms (fire-and-forget).
    void DestroyObject(int t);
    engine::Task<void> Undo();
    void UpdatePlaneBoxPosition();
    void SetLoopAnim();
    void KillLoopAnim();

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void OnMouseOver() override;
    void OnMouseExit() override;

  private:
    engine::Task<void> ClickMoveToBoxAsync(bool isVibration);
    engine::Task<void> FlyCrownAsync();
    engine::Task<void> DestroyObjectAsync(int t, engine::CancellationToken token);
    void ApplyHoverScale(float scale);
    // The point the merge effect plays at: raised along z by half the object's grown height.
    engine::Vector3 MergeVfxPoint() const;

    // One motion at a time owns the object: an undo cancels the running flight (and any waiting one).
    engine::CancellationTokenSource motionSource;
    engine::EventHandle enablePhysicHandle;
    engine::EventHandle resizeBannerHandle;
    engine::Ref<UIPositionManager> bannerManager;  // whose event resizeBannerHandle names
};

/*
 * Runs one board object from set-up through tap, flight, merge and undo. Start caches the body's
 * parts and holds the physics back until the manager's onEnablePhysic event. OnMouseOver arms a
 * pressed object, Update turns the release into ClickMoveToBox, and the type then decides between
 * a crown flight, a booster and the bar. Flights into slots run in FlyToTarget, which Undo can
 * cancel through motionSource. The flags clicked, isMoving, isInBoard and isDestroy keep these
 * overlapping coroutines from acting twice.
 */
#include "game/gameplay/MatchObject.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/PointerPicking.h"
#include "engine/scene/GameObject.h"
#include "engine/task/Awaitables.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/Configs.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/VibrationController.h"
#include "game/gameplay/GameFlags.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameVfxManager.h"
#include "game/gameplay/ItemClock.h"
#include "game/gameplay/ItemRocket.h"
#include "game/gameplay/LevelHudLink.h"
#include "game/gameplay/PhysicManager.h"
#include "game/gameplay/TutorialLink.h"
#include "game/gameplay/UIPositionManager.h"
#include "game/services/TrackingMatchAction.h"

using namespace engine;

namespace {

constexpr float kBoardScale = GameManager::MAX_SCALE_MATH_OBJECT;
constexpr float kHoverScale = kBoardScale + 0.15f;

// Seconds of the physics step the undo's toss is spread over: it is a force, not an impulse.
constexpr float kUndoForceStep = 0.02f;

void PlaySfx(SfxClip clip, SoundExtension extension) {
    if (SoundController* sound = SoundController::instance.Get())
        sound->LoadAddressableSFX(clip, extension).Forget();
}

bool IsCrown(const std::string& type) {
    return type == "crown_blue" || type == "crown_green" || type == "crown_purple" || type == "crown_red";
}

// Each marker is removed, so a copy of a copy such as "bomb(Clone)(Clone)" still gives the type
// "bomb".
std::string WithoutClone(std::string name) {
    static constexpr std::string_view kClone = "(Clone)";
    for (auto at = name.find(kClone); at != std::string::npos; at = name.find(kClone))
        name.erase(at, kClone.size());
    return name;
}

// 2 decimals, a half going to the even neighbour.
float RoundHalfEven2(float value) {
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * 100.0) / 100.0);
}

struct PhysicsValues {
    float initMass = 1, initDrag = 0, finishMass = 1, finishDrag = 0.5f;
};
PhysicsValues CurrentPhysics() {
    PhysicsValues v;
    if (PhysicManager* pm = PhysicManager::Instance())
        v = {pm->objInitMass, pm->objInitDrag, pm->objFinishMass, pm->objFinishDrag};
    return v;
}

}  // namespace

// A clone takes only the scale override from this class's own members. References, flags and
// cancellation sources start fresh, so it shares no flight or body with its source;
// InitMatchObject finds its own parts.
MatchObject::MatchObject(const MatchObject& other) : Component(other), Pointer3DHandler(other) {
    fixMinScale = other.fixMinScale;
}

namespace {

// Object template files carry the mesh and collider only; the outline and sound holder come from here.
void CompleteBody(GameObject& body) {
    if (!body.GetComponent<Outline>()) body.AddComponent<Outline>().SetEnabled(false);
    if (!body.GetComponent<M3ObjectSoundFx>()) body.AddComponent<M3ObjectSoundFx>();
}

}  // namespace

MatchObject& MatchObject::Attach(GameObject& root) {
    MatchObject* match = root.GetComponent<MatchObject>();
    if (!match) match = &root.AddComponent<MatchObject>();
    if (root.GetTransform().GetChildCount() > 0)
        CompleteBody(root.GetTransform().GetChild(0).GetGameObject());
    return *match;
}

// ---------------------------------------------------------------------------------------------------------
// Set-up

void MatchObject::Start() {
    InitMatchObject().Forget();
}

Task<void> MatchObject::InitMatchObject() {
    Transform& tf = GetTransform();
    if (tf.GetChildCount() == 0)
        throw std::runtime_error("MatchObject " + GetName() + ": the template has no body (first child)");
    body = tf.GetChild(0);
    CompleteBody(body->GetGameObject());
    meshRenderer = body->GetGameObject().GetComponent<MeshRenderer>();
    SetRenderQueue(3000);
    m3ObjectSoundFx = body->GetGameObject().GetComponent<M3ObjectSoundFx>();
    tf.SetLocalScale(Vector3::One() * kBoardScale);
    // The type comes from the object's name, so the name must match the strings that
    // ClickMoveToBoxAsync compares, such as "clock".
    type = WithoutClone(GetGameObject().GetName());
    rigidbody = GetComponent<Rigidbody>();
    if (!rigidbody) throw std::runtime_error("MatchObject " + GetName() + ": the template has no rigid body");
    const PhysicsValues physics = CurrentPhysics();
    rigidbody->SetMass(physics.initMass);
    rigidbody->SetDrag(physics.initDrag);
    meshCollider = body->GetGameObject().GetComponent<Collider>();
    matchObjectOutLine = body->GetGameObject().GetComponent<Outline>();
    rigidbody->SetUseGravity(false);
    rigidbody->SetFreezeRotation(true);
    co_return;
}

// Derives the bar scale from the larger of the body's width and height: an extent of 1.1 gives
// 0.55 / 1.1 = 0.5. It reads the renderer from the first child itself, so it does not depend on
// InitMatchObject having run.
void MatchObject::CaculateModelHeight() {
    Transform& tf = GetTransform();
    if (tf.GetChildCount() == 0) return;
    MeshRenderer* renderer = tf.GetChild(0).GetGameObject().GetComponent<MeshRenderer>();
    if (!renderer) return;
    const Vector3 size = renderer->GetBounds().GetSize();
    const float height = std::max(size.x, size.y);
    if (height <= 0) {
        Log::Write("MatchObject " + GetName() + ": the body has no extent; its bar scale stays " +
                   std::to_string(minScale));
        return;
    }
    modelHeight = height;
    minScale = RoundHalfEven2(0.55f / modelHeight);
    // Large bodies take fixed scales instead: 1.6 would give 0.34 by the formula but gets 0.45,
    // and 2.5 gets 0.35.
    if (modelHeight > 2)
        minScale = 0.35f;
    else if (modelHeight > 1.5f)
        minScale = 0.45f;
    if (fixMinScale != -1) minScale = fixMinScale;
    // The y extent alone is kept here, for MergeVfxPoint, even when the width decided the scale.
    currentHeight = size.y;
}

// The handler captures this, so OnDisable must remove it by the stored handle before the object
// can go away.
void MatchObject::OnEnable() {
    if (GameManager* manager = GameManager::instance.Get())
        enablePhysicHandle = manager->onEnablePhysic.Add([this] { EnablePhysics(); });
}

void MatchObject::OnDisable() {
    if (GameManager* manager = GameManager::instance.Get())
        manager->onEnablePhysic.Remove(enablePhysicHandle);
    enablePhysicHandle = {};
}

// Stops the pending removal and any flight, so neither resumes on a destroyed object.
void MatchObject::OnDestroy() {
    if (cancellationTokenSource) {
        cancellationTokenSource->Cancel();
        cancellationTokenSource->Dispose();
    }
    motionSource.Cancel();
}

// ---------------------------------------------------------------------------------------------------------
// Physics

void MatchObject::CancelGravity() {
    if (!rigidbody) return;
    rigidbody->SetUseGravity(false);
    rigidbody->SetIsKinematic(true);
}

void MatchObject::DisablePhysics() {
    if (meshCollider) meshCollider->SetEnabled(false);
    if (rigidbody) rigidbody->SetIsKinematic(true);
}

void MatchObject::EnableMeshCollider() {
    if (meshCollider) meshCollider->SetEnabled(true);
}

// Lifts the hold from the set-up and whatever CancelGravity, DisablePhysics or a flight switched
// off. It runs on the manager's event and again at the end of Undo.
void MatchObject::EnablePhysics() {
    if (!rigidbody) return;
    const PhysicsValues physics = CurrentPhysics();
    rigidbody->SetUseGravity(true);
    rigidbody->SetIsKinematic(false);
    rigidbody->SetFreezeRotation(false);
    EnableMeshCollider();
    rigidbody->SetMass(physics.finishMass);
    rigidbody->SetDrag(physics.finishDrag);
}

// ---------------------------------------------------------------------------------------------------------
// Looks

void MatchObject::ApplyHoverScale(float scale) {
    Tweens::Scale(GetTransform(), scale, 0.15f);
}

void MatchObject::ShowHint() {
    EnableOutLine(3);
    ApplyHoverScale(kHoverScale);
}

void MatchObject::HideHint() {
    DisableOutLine();
    ApplyHoverScale(kBoardScale);
}

void MatchObject::EnableOutLine(int size) {
    if (!matchObjectOutLine) return;
    matchObjectOutLine->SetOutlineWidth(static_cast<float>(size));
    matchObjectOutLine->SetEnabled(true);
}

void MatchObject::DisableOutLine() {
    if (matchObjectOutLine) matchObjectOutLine->SetEnabled(false);
}

void MatchObject::SetShadows(bool enable) {
    if (meshRenderer) meshRenderer->SetCastShadows(enable);
}

void MatchObject::SetRenderQueue(int renderQueue) {
    if (meshRenderer) meshRenderer->GetMaterial().SetRenderQueue(renderQueue);
}

void MatchObject::SetSpecularHighlights() {
    if (!meshRenderer) return;
    Material& material = meshRenderer->GetMaterial();
    if (!material.HasProperty("_EmissionColor")) return;
    const float grey = 60.0f / 255.0f;
    material.SetColor("_EmissionColor", Color(grey, grey, grey, 1));
    material.EnableKeyword("_EMISSION");
}

void MatchObject::ScaleToMin() {
    Tweens::Scale(GetTransform(), minScale, 0.1f);
}

// ---------------------------------------------------------------------------------------------------------
// Press and release

void MatchObject::OnMouseOver() {
    // isMouseOver makes the arming happen once per press, not on each call. When CheckFullSlot
    // answers true, nothing can be armed, crowns and boosters included.
    if (isMouseOver || isBlockByTut || GameFlags::isEndGame || isDestroy) return;
    if (!Input::GetMouseButton(0) || Input::IsPointerOverUi()) return;
    if (UnderBoxController* bar = UnderBoxController::instance.Get(); bar && bar->CheckFullSlot()) return;
    isClick = isMouseOver = true;
    EnableOutLine(2);
    ApplyHoverScale(kHoverScale);
    PlaySfx(SfxClip::sfx_hover_item, SoundExtension::wav);
}

void MatchObject::Update() {
    if (!Input::GetMouseButtonUp(0) || !isClick) return;
    // Only the object under the pointer at the release is tapped; any other armed one is disarmed, so a press
    // that ended elsewhere (or over the UI) never taps it later.
    const bool underPointer = PointerPicking::GetObjectUnderPointer() == &GetGameObject();
    if (isMouseOver && underPointer && !GameFlags::isEndGame && !Input::IsPointerOverUi() && !isBlockByTut) {
        // A tap clears isClick alone: isMouseOver stays set, so OnMouseOver cannot arm the object
        // again while it is in flight or in the bar; Undo clears it.
        isClick = false;
        SetShadows(false);
        ClickMoveToBox(true);
        DisableOutLine();
        return;
    }
    isClick = isMouseOver = false;
    DisableOutLine();
    ApplyHoverScale(kBoardScale);
}

void MatchObject::OnMouseExit() {
    // Once tapped, the object keeps its flags and scale, because the flight controls the scale
    // from then on.
    if (GameFlags::isEndGame || Input::IsPointerOverUi() || clicked) return;
    isClick = isMouseOver = false;
    DisableOutLine();
    ApplyHoverScale(kBoardScale);
}

// ---------------------------------------------------------------------------------------------------------
// The tap

void MatchObject::ClickMoveToBox(bool isVibration) {
    ClickMoveToBoxAsync(isVibration).Forget();
}

Task<void> MatchObject::ClickMoveToBoxAsync(bool isVibration) {
    if (GameFlags::isEndGame || clicked || isDestroying) co_return;
    if (TrackingMatchAction* tracking = TrackingMatchAction::Instance()) tracking->TrackTap(type);
    Ref<MatchObject> self(this);
    if (isVibration) VibrationController::Haptic();
    // Set before the first wait, so a second tap during the flight is ignored; Undo sets it back.
    clicked = true;
    Tweens::Kill(GetTransform());

    if (IsCrown(type)) {
        co_await FlyCrownAsync();
        if (!self) co_return;
    } else if (type == "clock") {
        if (TutorialLink::itemTapped) TutorialLink::itemTapped(*this);
        if (GameManager* manager = GameManager::instance.Get()) manager->Event_AddNameBoosterUse("ItemClock");
        ItemClock* clock = GetGameObject().GetComponent<ItemClock>();
        if (!clock) clock = &GetGameObject().AddComponent<ItemClock>();
        clock->Active(ItemClock::BoardClockSeconds).Forget();
    } else if (type == "bomb") {
        if (TutorialLink::itemTapped) TutorialLink::itemTapped(*this);
        if (GameManager* manager = GameManager::instance.Get())
            manager->Event_AddNameBoosterUse("ItemAirplane");
        ItemRocket* bomb = GetGameObject().GetComponent<ItemRocket>();
        if (!bomb) bomb = &GetGameObject().AddComponent<ItemRocket>();
        co_await bomb->Active(ItemRocket::BoardBombRockets, false);
        if (!self) co_return;
    } else {
        PlaySfx(SfxClip::sfx_collect_items, SoundExtension::mp3);
        if (UnderBoxController* bar = UnderBoxController::instance.Get()) bar->AddMatchObject(*this);
        if (TutorialLink::objectSentToBar) TutorialLink::objectSentToBar();
    }
    if (GameManager* manager = GameManager::instance.Get()) manager->ResetTimeShowHint();
}

// Three legs: a rise to local height 7 while turning and growing to 1.5, a pause, and a flight to
// the counter while shrinking to 0.5. The counter is told before the crown is hidden.
Task<void> MatchObject::FlyCrownAsync() {
    Ref<MatchObject> self(this);
    CancellationToken token = GetDestroyCancellationToken();
    Transform& tf = GetTransform();
    // A crown leaves the pile at once: no contacts on its way up.
    DisablePhysics();
    Tweens::Rotate(tf, {90, 0, 0}, 0.25f);
    Tweens::Scale(tf, 1.5f, 0.25f);
    const Vector3 p = tf.GetLocalPosition();
    co_await Tweens::LocalMove(tf, {p.x, 7, p.z}, 0.25f).SetEase(Ease::Linear).AwaitCompletion();
    if (!self) co_return;
    // If the crown is destroyed during this wait, the token ends the coroutine by exception, so no
    // Ref test follows.
    co_await Delay(200, token);
    Tweens::Scale(tf, 0.5f, 0.25f).SetEase(Ease::Linear);
    // The target is read after the pause, so it is where the counter is by then; only its x and z
    // are used, and the crown lands at y 0.
    const Vector3 c = LevelHudLink::crownTarget ? LevelHudLink::crownTarget() : tf.GetPosition();
    co_await Tweens::Move(tf, {c.x, 0, c.z}, 0.25f).SetEase(Ease::Linear).AwaitCompletion();
    if (!self) co_return;
    LevelHudLink::onCrownCollected.Invoke();
    VibrationController::Haptic();
    GetGameObject().SetActive(false);
}

// ---------------------------------------------------------------------------------------------------------
// Flight into a slot

Task<void> MatchObject::FlyToTarget(PlaneBox& _planeBox, FlyType flyType, std::function<void()> onComplete,
                                    float time) {
    Ref<PlaneBox> target(_planeBox);
    // flyTargetplaneBox is the slot last asked for. Asking for it again ends here without running
    // onComplete, since that move has already been requested.
    if (flyTargetplaneBox == &_planeBox) co_return;
    flyTargetplaneBox = target;
    if (isDestroy) co_return;

    Ref<MatchObject> self(this);
    // One token covers both ways a flight can be cut short: Undo cancels motionSource, and
    // destruction cancels the other.
    CancellationTokenSource linked =
        CancellationTokenSource::CreateLinked(motionSource.Token(), GetDestroyCancellationToken());
    const CancellationToken token = linked.Token();
    try {
        // A move that arrives before the object has landed once waits for that landing.
        while (isMoving && !isInBoard) co_await NextFrame(token);
        isMoving = true;
        planeBox = target;
        // The slot counts as full from take-off, not from landing, so it is already taken while
        // the object is in the air.
        target->planeBoxState = PlaneBoxState::Full;
        if (meshCollider) meshCollider->SetEnabled(false);
        if (rigidbody) rigidbody->SetIsKinematic(true);

        Transform& tf = GetTransform();
        if (flyType == FlyType::ContextToBased) {
            const Vector3 end = target->GetCenterPos();
            const Vector3 start = tf.GetPosition();
            Tweens::Scale(tf, kBoardScale + 0.2f, 0.1f).SetEase(Ease::Linear);
            Tweens::Rotate(tf, {-70, -180, 0}, time);
            Tweens::Scale(tf, minScale, time * 0.5f).SetDelay(0.25f);
            co_await IeFlyToTarget(tf, start, end, CalculateOffset(start, end), time, nullptr, token);
        } else if (currentPlaneBoxIndex <= target->index) {
            co_await JumpToPos(*target, 3, time);
        } else {
            // Leftwards the object hops over every slot it passes.
            UnderBoxController* bar = UnderBoxController::instance.Get();
            // From slot 4 to slot 2 this makes two hops, 4 to 3 and 3 to 2, each 0.12 seconds. A
            // slot missing from the bar is replaced by the target itself, which ends the loop
            // early.
            for (int i = currentPlaneBoxIndex; i > target->index; --i) {
                PlaneBox* slot = nullptr;
                if (bar && i - 1 >= 0 && i - 1 < static_cast<int>(bar->planeBoxes.size()))
                    slot = bar->planeBoxes[static_cast<std::size_t>(i - 1)].Get();
                if (!slot) slot = target.Get();
                Ref<PlaneBox> hop(slot);
                co_await JumpToPos(*slot, 1.5f, 0.12f);
                // The jump is given no token, so a cancellation is noticed here, between hops,
                // before the slot is bumped.
                token.ThrowIfCancellationRequested();
                if (hop) hop->SetPlaceAnim();
                if (slot == target.Get()) break;
            }
        }
        token.ThrowIfCancellationRequested();
        co_await Delay(10, token);

        UnderBoxController* bar = UnderBoxController::instance.Get();
        if (!bar || !bar->IsMatch(*this, false)) {
            if (PlaneBox* slot = planeBox.Get()) {
                slot->SetPlaceAnim();
                SetPlaceAnim(*slot);
            }
        }
        // The index changes only on landing, so a cancelled flight leaves the old one. onComplete
        // runs while isMoving is still true, so the callback sees an object that has not finished
        // moving.
        if (target) currentPlaneBoxIndex = target->index;
        if (onComplete) onComplete();
        isMoving = false;
        isInBoard = true;
    } catch (const OperationCanceledException&) {
        // An undo took the object back (or it went with its scene): the landing steps are skipped.
        if (self) isMoving = false;
    }
}

Task<void> MatchObject::JumpToPos(PlaneBox& _planeBox, float jumPower, float time) {
    co_await Tweens::Jump(GetTransform(), _planeBox.GetCenterPos(), jumPower, 1, time)
        .SetEase(Ease::Linear)
        .AwaitCompletion();
}

Task<void> MatchObject::IeFlyToTarget(Transform& t, Vector3 start, Vector3 end, Vector3 offset, float time,
                                      std::function<void()> complete, CancellationToken token) {
    // Follows a quadratic Bezier curve by elapsed time, one step a frame. A time of 0 lands at
    // once, as the first test already holds.
    const Vector3 control = start + offset;
    const double startTime = Time::TimeSinceStart();
    double elapsed = 0;
    while (true) {
        // The end is set exactly on the pass after the time has run out: with a time of 0.4 and a
        // frame at 0.41, u is 1.025, and the next pass places the object on end.
        if (elapsed >= time) {
            t.SetPosition(end);
            if (complete) complete();
            co_return;
        }
        elapsed = Time::TimeSinceStart() - startTime;
        const float u = time > 0 ? static_cast<float>(elapsed / time) : 1.0f;
        Vector3 p = EvaluateBezier(start, control, end, u);
        // Past u = 1 the curve would overshoot, so x stops at the end's x from either side, and y
        // and z are kept from dropping below the end's.
        p.x = start.x > end.x ? std::max(p.x, end.x) : std::min(p.x, end.x);
        p.y = std::max(p.y, end.y);
        p.z = std::max(p.z, end.z);
        t.SetPosition(p);
        co_await NextFrame(token);
    }
}

// Start (2, 0, 4) and end (0, 0, -1) give (-1, 3, 1), so the control point is (1, 3, 5): halfway
// across, 3 up, and pulled towards +z before the object heads for the slot.
Vector3 MatchObject::CalculateOffset(const Vector3& start, const Vector3& end) {
    const float dx = std::abs(start.x - end.x);
    return {start.x > end.x ? -0.5f * dx : 0.5f * dx, 3.0f, 0.2f * std::abs(start.z - end.z)};
}

Vector3 MatchObject::EvaluateBezier(const Vector3& start, const Vector3& control, const Vector3& end,
                                    float t) {
    const float v = 1 - t;
    return start * (v * v) + control * (2 * t * v) + end * (t * t);
}

// ---------------------------------------------------------------------------------------------------------
// Bumps

void MatchObject::SetPlaceAnim(PlaneBox& slot) {
    // The rest position is the slot's centre, not the current z, so bumps that overlap do not push
    // the object out of place.
    const float zPos = slot.GetCenterPos().z;
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::LocalMoveZ(GetTransform(), zPos - 0.175f, 0.1f).SetEase(Ease::Linear));
    seq.Append(Tweens::LocalMoveZ(GetTransform(), zPos, 0.15f).SetEase(Ease::Linear));
    seq.SetTarget(GetTransform());
}

void MatchObject::SetCorrectAnim(float delay) {
    // Here the current z is the rest position, read at the call and not after the delay, so the
    // object should be at rest when this is called.
    const float zPos = GetTransform().GetPosition().z;
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::LocalMoveZ(GetTransform(), zPos - 0.175f, 0.12f).SetEase(Ease::Linear));
    seq.Append(Tweens::LocalMoveZ(GetTransform(), zPos, 0.15f).SetEase(Ease::Linear));
    seq.SetTarget(GetTransform());
    seq.SetDelay(delay);
}

// ---------------------------------------------------------------------------------------------------------
// Merge and removal

Vector3 MatchObject::MergeVfxPoint() const {
    // The point lies half the scaled height along z from the object's position: a scale of 0.5 and
    // a height of 1.2 put it 0.3 further on.
    const Transform& tf = GetTransform();
    const Vector3 p = tf.GetPosition();
    return {p.x, p.y, p.z + tf.GetLocalScale().x * currentHeight * 0.5f};
}

Task<void> MatchObject::MergeMove(std::function<void()> onComplete, bool isPlaySound) {
    KillLoopAnim();
    if (isDestroy) co_return;
    // Set before onComplete, so the callback, and any flight or undo it sets off, sees the object
    // as taken. A second call returns without running onComplete.
    isDestroy = true;
    if (meshCollider) meshCollider->SetEnabled(false);
    if (rigidbody) rigidbody->SetIsKinematic(true);
    if (onComplete) onComplete();
    Transform& tf = GetTransform();
    Tweens::Kill(tf);
    if (!Configs::item_match_broken_2) co_return;

    Ref<MatchObject> self(this);
    co_await Tweens::MoveZ(tf, tf.GetPosition().z + 0.52999f, 0.15f).SetEase(Ease::Linear).AwaitCompletion();
    if (!self) co_return;
    Tweens::Scale(tf, 0.0f, 0.4f).SetEase(Ease::InBack);
    if (GameVfxManager* vfx = GameVfxManager::instance.Get())
        vfx->PlayMergeVfx(*this, MergeVfxPoint(), isPlaySound, 0).Forget();
    // The mesh is hidden while the object stays active a while longer; DestroyObject takes it off
    // the manager's list now and deactivates it later.
    if (meshRenderer) meshRenderer->SetEnabled(false);
    DestroyObject(2000);
}

void MatchObject::PlayDestroyVfx() {
    if (!Configs::item_match_broken_2) return;
    if (GameVfxManager* vfx = GameVfxManager::instance.Get())
        vfx->PlayMergeVfx(*this, MergeVfxPoint(), true, 0).Forget();
}

void MatchObject::DestroyObject(int t) {
    // The source is made once and shared by later calls, so OnDestroy can cancel each removal
    // still pending.
    if (!cancellationTokenSource) cancellationTokenSource = std::make_unique<CancellationTokenSource>();
    if (GameManager* manager = GameManager::instance.Get()) {
        auto& list = manager->matchObjects;
        // The object leaves the list at once, whatever t is, so code walking matchObjects no
        // longer finds it during the wait.
        list.erase(
            std::remove_if(list.begin(), list.end(), [this](const auto& o) { return o.Get() == this; }),
            list.end());
    }
    DestroyObjectAsync(t, cancellationTokenSource->Token()).Forget();
}

Task<void> MatchObject::DestroyObjectAsync(int t, CancellationToken token) {
    Ref<MatchObject> self(this);
    try {
        co_await Delay(t, token);
    } catch (const OperationCanceledException&) {
        co_return;
    }
    if (self) GetGameObject().SetActive(false);
}

// ---------------------------------------------------------------------------------------------------------
// Undo

Task<void> MatchObject::Undo() {
    if (isDestroy) co_return;
    // The running flight (or one waiting for its landing) ends here without landing.
    motionSource.Cancel();
    // A fresh source is needed, as a flight started on the cancelled one would end at its first
    // check.
    motionSource = CancellationTokenSource();

    // FlyToTarget would refuse the same slot again if this still pointed to it.
    flyTargetplaneBox.Reset();
    planeBox.Reset();
    isMouseOver = false;
    KillLoopAnim();
    SetShadows(true);
    if (rigidbody) rigidbody->SetIsKinematic(false);
    Transform& tf = GetTransform();
    Tweens::Kill(tf);
    tf.SetLocalScale(Vector3::One() * kBoardScale);

    const int z = Random::Range(100, 110);
    const int x = Random::Range(0, 60);
    const int y = Random::Range(80, 100);
    if (rigidbody) {
        // A draw of (30, 90, 105) becomes (0.6, 1.8, 2.1), a toss mostly upwards and towards +z
        // with a varying drift along x.
        rigidbody->AddForce(Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) *
                            kUndoForceStep);
        rigidbody->AddTorque(Vector3::Up() * (5.0f * kUndoForceStep));
    }

    Ref<MatchObject> self(this);
    // clicked and isInBoard stay set during the toss, so taps are ignored until EnablePhysics has
    // turned the collider back on.
    co_await Delay(600, GetDestroyCancellationToken());
    if (!self) co_return;
    EnablePhysics();
    clicked = false;
    isInBoard = false;
}

void MatchObject::UpdatePlaneBoxPosition() {
    if (PlaneBox* slot = planeBox.Get()) GetTransform().SetPosition(slot->GetCenterPos());
}

void MatchObject::SetLoopAnim() {
    if (isDestroy) return;
    Transform& tf = GetTransform();
    // The loop has no end of its own, so the handle is kept for KillLoopAnim.
    loopAnimInPlane =
        Tweens::LocalMoveZ(tf, tf.GetLocalPosition().z + 0.1f, 0.75f).SetLoops(-1, LoopType::Yoyo);
}

void MatchObject::KillLoopAnim() {
    // Stops the sway where it is; z is not restored here. MergeMove and Undo call this before they
    // move the object.
    loopAnimInPlane.Kill();
    loopAnimInPlane = Tween();
}

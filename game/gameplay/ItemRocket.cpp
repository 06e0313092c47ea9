/*
 * Launches copies of a bomb's model at other board objects and destroys those they reach. Active
 * prepares the model, asks GameManager for targets, makes one hidden copy per target and starts
 * the flights one after another; with no first target it goes to NoTargetEnding. FlyTowardsTarget
 * moves a rocket along a Bezier curve at even speed, using the length table of BuildArcLengths and
 * the lookup in FindTFromDistance. Flights run on their own and overlap, and each wait is followed
 * by checks that the objects still exist.
 */
#include "game/gameplay/ItemRocket.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/render/Outline.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/BezierUtils.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/VibrationController.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/MatchObject.h"

using engine::Vector3;

void ItemRocket::Start() {
    if (!matchObject) matchObject = engine::Ref<MatchObject>(GetGameObject().GetComponent<MatchObject>());
}

Vector3 ItemRocket::BezierPoint(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    return BezierUtils::CalculateCubicBezierPoint(t, p0, p1, p2, p3);
}

// Entry i is the length of the curve up to sample i, summed from straight pieces, so entry 0 is 0
// and the last is the whole length. The values never fall, which the search in FindTFromDistance
// relies on.
ItemRocket::ArcLengths ItemRocket::BuildArcLengths(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) {
    ArcLengths lengths{};
    Vector3 previous = p0;
    for (int i = 1; i <= NumSamples; ++i) {
        const Vector3 p = BezierPoint(p0, p1, p2, p3, static_cast<float>(i) / NumSamples);
        lengths[static_cast<std::size_t>(i)] =
            lengths[static_cast<std::size_t>(i - 1)] + (p - previous).Magnitude();
        previous = p;
    }
    return lengths;
}

// Equal steps of t do not cover equal distances on a Bezier curve, so t is interpolated between
// the samples around the distance. With lengths {0, 2, 6} and distance 3 the second segment fits:
// (1 + (3 - 2) / 4) / 2 = 0.625.
float ItemRocket::FindTFromDistance(float distance, const ArcLengths& arcLengths) {
    const int n = static_cast<int>(arcLengths.size());
    for (int i = 0; i <= n - 2; ++i) {
        const float a = arcLengths[static_cast<std::size_t>(i)],
                    b = arcLengths[static_cast<std::size_t>(i + 1)];
        if (a <= distance && distance <= b) {
            // A segment of no length would divide by zero: its sample's own t stands.
            if (b - a <= 1e-6f) return static_cast<float>(i) / static_cast<float>(n - 1);
            return (static_cast<float>(i) + (distance - a) / (b - a)) / static_cast<float>(n - 1);
        }
    }
    // Reached when no segment holds the distance, as when it lies past the end. The caller clamps
    // to 0 and the full length beforehand.
    return 1;
}

// Three turns of 0.05 s to fixed angles, ending at zero rotation. The reference is checked before
// each one, as the transform may vanish in between.
engine::Task<void> ItemRocket::Shake(engine::Transform& t) {
    engine::Ref<engine::Transform> ref(t);
    for (Vector3 angles : {Vector3{0, 0, 15}, Vector3{0, 0, -15}, Vector3{0, 0, 0}}) {
        if (!ref) co_return;
        co_await engine::Tweens::Rotate(*ref, angles, 0.05f).AwaitCompletion();
    }
}

engine::Task<void> ItemRocket::Active(int _target, bool activeInplace) {
    engine::Ref<ItemRocket> self(this);
    targetAttack = std::max(_target, 1);
    if (vfxHighLight) vfxHighLight->SetActive(false);
    // Looked up here too, since Active may be called before Start has run.
    if (!matchObject) matchObject = engine::Ref<MatchObject>(GetGameObject().GetComponent<MatchObject>());
    RocketModelItem* m = model.Get();
    if (!m) m = GetGameObject().GetComponentInChildren<RocketModelItem>(true);
    // A bomb made from a bare template gets its model component on its body.
    if (!m && matchObject && matchObject->body)
        m = &matchObject->body->GetGameObject().AddComponent<RocketModelItem>();
    if (!m) {
        engine::Log::Write("ItemRocket: the bomb has no model to launch");
        co_return;
    }
    model = engine::Ref<RocketModelItem>(*m);
    // Switched off before the copies are made, so they do not carry a lit outline.
    if (engine::Outline* outline = m->GetGameObject().GetComponent<engine::Outline>())
        outline->SetEnabled(false);
    if (MatchObject* own = matchObject.Get()) own->DisablePhysics();

    GameManager* manager = GameManager::instance.Get();
    // The launch loop indexes this list up to targetAttack, so it must be empty or hold at least
    // that many entries. Single entries may be null.
    targetObjs = manager ? manager->GetMatchObjectsTrash(targetAttack) : GameManager::NUll(targetAttack);
    rocketModel.clear();
    for (int i = 0; i < targetAttack; ++i) {
        // Copied before the tweens below start, so each rocket has the model's untouched size.
        engine::GameObject& copy = engine::Instantiate(m->GetGameObject(), &GetTransform());
        copy.SetActive(false);
        copy.GetTransform().SetLocalPosition(Vector3::Zero());
        // A rocket is a picture in flight: it neither collides nor takes taps.
        for (engine::Collider* c : copy.GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(false);
        rocketModel.emplace_back(copy.GetComponent<RocketModelItem>());
    }

    engine::Transform& mt = m->GetTransform();
    const Vector3 from = mt.GetPosition();
    Vector3 spawn = from;
    if (!activeInplace) {
        // Four units up and half a unit towards the board's centre on each axis: from (1.2, 0.3,
        // -2) it rises to (0.7, 4.3, -1.5).
        spawn = from + Vector3{from.x < 0 ? 0.5f : -0.5f, 4, from.z < 0 ? 0.5f : -0.5f};
        engine::Tweens::Rotate(GetTransform(), Vector3::Zero(), 0.35f);
        engine::Tweens::MoveX(mt, spawn.x, 0.35f);
        engine::Tweens::MoveY(mt, spawn.y, 0.35f);
        engine::Tweens::MoveZ(mt, spawn.z, 0.35f);
    }

    // Only the first entry decides; a null further on is simply skipped in the launch loop.
    if (targetObjs.empty() || !targetObjs.front()) {
        co_await NoTargetEnding();
        co_return;
    }
    if (SoundController* sound = SoundController::instance.Get())
        sound->LoadAddressableSFX(SfxClip::sfx_boosters_airplane_small).Forget();

    if (activeInplace) {
        // The callback runs after the tween, when the model may be gone, so it holds a weak
        // reference.
        engine::Ref<engine::Transform> modelRef(mt);
        engine::Tweens::Scale(mt, 0.5f, 0.35f);
        engine::Tweens::MoveZ(mt, mt.GetPosition().z - 0.1f, 0.35f).OnComplete([modelRef] {
            if (modelRef) engine::Tweens::Scale(*modelRef, 0.0f, 0.15f);
        });
        co_await engine::Delay(300);
        if (!self) co_return;
        VibrationController::Haptic();
    } else {
        // Slightly shorter than the 0.35 s rise, so the shake begins just as the model arrives.
        co_await engine::Delay(332);
        if (!self || !model) co_return;
        co_await Shake(model->GetTransform());
        if (!self || !model) co_return;
        engine::Tweens::Scale(model->GetTransform(), 0.0f, 0.15f);
        VibrationController::Haptic();
    }

    // Launches are 30 + 180 = 210 ms apart. The flights are not awaited, so this task can complete
    // while the last rocket is still in the air.
    for (int i = 0; i < targetAttack; ++i) {
        const engine::Ref<MatchObject> target = targetObjs[static_cast<std::size_t>(i)];
        if (!target) continue;
        const engine::Ref<RocketModelItem> rocket = rocketModel[static_cast<std::size_t>(i)];
        if (RocketModelItem* r = rocket.Get()) {
            engine::Transform& rt = r->GetTransform();
            // In place the model never rose, so the rocket is set to a fixed height above it;
            // otherwise it takes over where the lifted model shrinks away.
            rt.SetPosition(activeInplace ? Vector3{spawn.x, 4.72f, spawn.z} : spawn);
            rt.SetRotation(engine::Quaternion::Identity());
            rt.SetLocalScale(Vector3::One());
            r->SetLoopAnim();
            r->GetGameObject().SetActive(true);
        }
        co_await engine::Delay(30);
        if (!self) co_return;
        FlyTowardsTarget(rocket, target).Forget();
        co_await engine::Delay(180);
        if (!self) co_return;
    }
}

// The model shakes and explodes where it is, then the copies follow one at a time, 330 ms each:
// about one second for three.
engine::Task<void> ItemRocket::NoTargetEnding() {
    engine::Ref<ItemRocket> self(this);
    co_await engine::Delay(250);
    if (!self || !model) co_return;
    co_await Shake(model->GetTransform());
    co_await engine::Delay(20);
    if (!self || !model) co_return;
    model->PlayFxExposion();
    for (const auto& rocket : rocketModel) {
        if (rocket) engine::Tweens::Scale(rocket->GetTransform(), 1.5f, 0.35f);
        co_await engine::Delay(330);
        if (!self) co_return;
        if (rocket) rocket->PlayFxExposion();
    }
}

engine::Task<void> ItemRocket::FlyTowardsTarget(engine::Ref<RocketModelItem> rocketModelItem,
                                                engine::Ref<MatchObject> target) {
    if (!rocketModelItem || !target) {
        engine::Log::Write("RocketModelItem or Target is null.");
        co_return;
    }
    engine::Ref<engine::Transform> rocketTransform(rocketModelItem->GetTransform());
    engine::Ref<engine::Transform> targetTransform(target->GetTransform());
    const Vector3 initialScale = rocketTransform->GetLocalScale();
    const Vector3 targetScale = initialScale * 0.75f;
    const Vector3 startPoint = rocketTransform->GetPosition();
    // Where the target stood at launch; it is not followed.
    const Vector3 endPoint = targetTransform->GetPosition();
    const Vector3 s = startPoint + endPoint, up{0, 1, 0};
    // The control points bend the path to the left, first far up the board and then back. From (0,
    // 3, 0) to (3, 0, 3) the sum is (3, 3, 3), which gives (-1, 2, 9) and (-1.75, 3.25, -0.75).
    const Vector3 controlPoint1 = s / 3.0f + up + Vector3{-2, 0, 8};
    const Vector3 controlPoint2 = s * 3.0f / 4.0f + up + Vector3{-4, 0, -3};
    // The straight distance drives only the shrinking; the speed uses the longer length of the
    // curve.
    const float journeyLength = (endPoint - startPoint).Magnitude();
    const double startTime = engine::Time::TimeSinceStart();
    const ArcLengths arcLengths = BuildArcLengths(startPoint, controlPoint1, controlPoint2, endPoint);
    const float length = arcLengths.back();

    // A rocket launched on its target's spot has arrived.
    while (journeyLength > 1e-6f) {
        if (!rocketTransform || !targetTransform) {
            engine::Log::Write("Rocket or Target transform is null.");
            co_return;
        }
        // The distance comes from the time since launch, not from frame steps, so the flight takes
        // length / initialSpeed seconds at any frame rate. The clamp makes it end exactly at the
        // end point.
        const float d = std::clamp(
            static_cast<float>(engine::Time::TimeSinceStart() - startTime) * initialSpeed, 0.0f, length);
        const Vector3 p =
            BezierPoint(startPoint, controlPoint1, controlPoint2, endPoint, FindTFromDistance(d, arcLengths));
        engine::Transform& rt = *rocketTransform;
        // Measured from the old position, so it has to come before SetPosition. In the first frame
        // the rocket has not moved, and the zero direction leaves its rotation alone.
        const Vector3 direction = (p - rt.GetPosition()).Normalized();
        if (direction.Magnitude() > 0)
            rt.SetRotation(
                engine::Quaternion::Slerp(rt.GetRotation(), engine::Quaternion::LookRotation(direction),
                                          std::min(1.0f, engine::Time::DeltaTime() * rotateSpeed)));
        rt.SetPosition(p);
        const float r = (rt.GetPosition() - endPoint).Magnitude();
        // Grows from 0 to 1 on approach: at half the straight distance the scale is 0.875 of the
        // initial one. While the curve swings out farther than the launch distance the value would
        // be negative, and the clamp holds full size.
        const float f = std::clamp(1 - r / journeyLength, 0.0f, 1.0f);
        rt.SetLocalScale(initialScale + (targetScale - initialScale) * f);
        if (r < 0.1f) break;
        co_await engine::NextFrame();
    }
    if (!rocketModelItem || !target) co_return;
    rocketModelItem->PlayFxExposion();
    // The target is frozen and highlighted for 100 ms before it goes.
    target->DisablePhysics();
    target->SetSpecularHighlights();
    co_await engine::Delay(100);
    // Something else may have removed the target during the wait.
    if (!target) co_return;
    target->DestroyObject(0);
    target->PlayDestroyVfx();
    VibrationController::Haptic();
}

/*
 * Holds the slots and an ordered list of objects, where list position i belongs to slot i.
 * AddMatchObject inserts an object beside its own type, flies it and its shifted neighbours into
 * place, then runs CheckCorrectPlace, CheckAllMatches and CheckMatch. A run of three leaves the
 * list for Merge3Object, which reassigns the slots and checks again. A bar still full after a
 * short wait ends the level. The coroutines share one list, so after a wait they test a Ref to the
 * bar and read counts and slots afresh.
 */
#include "game/gameplay/UnderBoxController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/task/Awaitables.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/task/WhenAll.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/Configs.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/VibrationController.h"
#include "game/gameplay/GameFlags.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameVfxManager.h"
#include "game/gameplay/LevelHudLink.h"
#include "game/gameplay/MatchObject.h"
#include "game/gameplay/PlaneBox.h"
#include "game/gameplay/TargetLabelController.h"
#include "game/services/TrackingMatchAction.h"

using namespace engine;

namespace {

void PlaySfx(SfxClip clip, SoundExtension extension) {
    if (SoundController* sound = SoundController::instance.Get())
        sound->LoadAddressableSFX(clip, extension).Forget();
}

// World x of the bar for each slot count from 3 to 7: the row of slots centred on x = 0.
bool BarXForSlots(int count, float& x) {
    static constexpr float kBarX[] = {1.51f, 1.08f, 0.74f, 0.24f, -0.12f};
    if (count < 3 || count > 7) return false;
    // Three slots read entry 0 (1.51) and seven read entry 4 (-0.12); on false x stays unset and
    // must not be read.
    x = kBarX[count - 3];
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The bar's objects

namespace {

// A flat square sprite lying in the board's plane, seen from the camera above.
SpriteRenderer& FlatSprite(const char* name, Transform& parent, const Color& color, float size, int order) {
    GameObject& g = GameObject::Create(name, &parent);
    g.GetTransform().SetLocalEulerAngles({90, 0, 0});
    g.GetTransform().SetLocalScale(Vector3::One() * size);
    auto& sprite = g.AddComponent<SpriteRenderer>();
    sprite.SetSprite(Sprite::Create(Texture::White(), "slot"));
    sprite.SetColor(color);
    sprite.SetSortingOrder(order);
    return sprite;
}

PlaneBox& MakeSlot(const char* name, Transform& bar) {
    GameObject& g = GameObject::Create(name, &bar);
    auto& slot = g.AddComponent<PlaneBox>();
    slot.sprSlot = FlatSprite("Slot", g.GetTransform(), Color::White(), 0.78f, 0);
    // The warning and the glow start at alpha 0, so they are invisible, and their sorting orders
    // stack them above the slot sprite.
    slot.sprSlotWarning = FlatSprite("Warning", g.GetTransform(), Color(1.0f, 0.35f, 0.3f, 0.0f), 0.78f, 1);
    slot.sprGlowSlotWarning = FlatSprite("Glow", g.GetTransform(), Color(1.0f, 0.6f, 0.4f, 0.0f), 0.9f, 2);
    GameObject& center = GameObject::Create("Center", &g.GetTransform());
    center.GetTransform().SetLocalPosition({0, 0.25f, 0});
    slot.centerPosTf = center.GetTransform();

    // The particle is a child of the bar, not of the slot: the slot's bumps do not move it, and
    // the layout has to place it separately.
    GameObject& fx = GameObject::Create("VfxMerge", &bar);
    auto& particle = fx.AddComponent<ParticleSystem>();
    particle.playOnAwake = false;
    particle.duration = 0.3f;
    particle.startLifetime = {0.3f, 0.5f};
    particle.startSpeed = {1.5f, 3.0f};
    particle.startSize = {0.1f, 0.22f};
    particle.startColor = Color(1.0f, 0.9f, 0.5f, 1);
    particle.bursts = {{0, 14}};
    particle.Stop(true, ParticleStopBehavior::StopEmittingAndClear);  // it started when it was added
    slot.vfxMerge = particle;
    return slot;
}

}  // namespace

UnderBoxController& UnderBoxController::Create(Transform* parent) {
    GameObject& root = GameObject::Create("UnderBox", parent);
    root.GetTransform().SetPosition({-0.12f, 0.5f, -3.6f});
    // Half a turn about y makes the bar's local x and z point against the world's, so a slot's dip
    // along local +z goes towards world -z.
    root.GetTransform().SetEulerAngles({0, 180, 0});
    auto& bar = root.AddComponent<UnderBoxController>();
    static constexpr const char* kNames[] = {"PlaneBox0", "PlaneBox1", "PlaneBox2", "PlaneBox3",
                                             "PlaneBox4", "PlaneBox5", "PlaneBox6"};
    for (const char* name : kNames) bar.planeBoxes.emplace_back(MakeSlot(name, root.GetTransform()));
    // The eighth slot sits past the seventh when unlocked; the layout never moves it.
    PlaneBox& final = MakeSlot("PlaneBoxFinal", root.GetTransform());
    // Seven steps from the first slot, the place that index 7 would have in the row.
    const float x = bar.start_pos_x + bar.distance_x * 7;
    final.GetTransform().SetLocalPosition({x, 0, 0});
    final.vfxMerge->GetTransform().SetLocalPosition({x, 0, -0.5f});
    // Must follow the move, because the centre is read from the world transform.
    final.SetCenterPos();
    bar.finalPaneBox = final;
    bar.InitBoxPosition(7);
    bar.InitBoxs();
    return bar;
}

// ---------------------------------------------------------------------------------------------------------
// Lifecycle and layout

void UnderBoxController::Awake() {
    // The first live bar keeps the static reference; a later one destroys its whole object.
    if (!instance)
        instance = this;
    else if (instance.Get() != this)
        Destroy(GetGameObject());
}

void UnderBoxController::OnEnable() {
    if (!cts_CheckAlmostFullSlot) cts_CheckAlmostFullSlot = std::make_unique<CancellationTokenSource>();
}

void UnderBoxController::Start() {
    InitBoxs();
}

void UnderBoxController::OnDisable() {
    // Ends a pending out-of-space wait, so a disabled bar does not end the level.
    if (cts_CheckAlmostFullSlot) cts_CheckAlmostFullSlot->Cancel();
}

// Gives null both for an index outside the row and for a slot that was destroyed, so callers test
// one result for both.
PlaneBox* UnderBoxController::SlotAt(int i) const {
    if (i < 0 || i >= static_cast<int>(planeBoxes.size())) return nullptr;
    return planeBoxes[static_cast<std::size_t>(i)].Get();
}

void UnderBoxController::InitBoxPosition() {
    GameManager* manager = GameManager::instance.Get();
    if (!manager) {
        Log::Write("UnderBoxController::InitBoxPosition: no level is loaded; the bar keeps " +
                   std::to_string(MaxSlot) + " slots");
        // Lays out the slot count already in use, so the call is harmless to MaxSlot before a
        // level exists.
        InitBoxPosition(MaxSlot);
        return;
    }
    InitBoxPosition(manager->currentLevel.totalPlaneBox);
}

void UnderBoxController::InitBoxPosition(int totalPlaneBox) {
    // The final slot is laid out by the scene, not by the row: take it out and put it back after.
    if (finalPaneBox)
        planeBoxes.erase(std::remove(planeBoxes.begin(), planeBoxes.end(), finalPaneBox), planeBoxes.end());
    // Runs before the resize below, which drops the surplus slots from the row: with seven slots
    // and a total of five, slots 5 and 6 are first switched off and then forgotten.
    for (std::size_t i = 0; i < planeBoxes.size(); ++i)
        if (PlaneBox* slot = planeBoxes[i].Get())
            slot->GetGameObject().SetActive(static_cast<int>(i) < totalPlaneBox);

    MaxSlot = totalPlaneBox;
    // The test for a negative total protects the cast, which would turn it into a huge size.
    if (static_cast<int>(planeBoxes.size()) > totalPlaneBox && totalPlaneBox >= 0)
        planeBoxes.resize(static_cast<std::size_t>(totalPlaneBox));

    Transform& tf = GetTransform();
    // For totals outside 3 to 7 the bar stays at its present x.
    if (float x; BarXForSlots(totalPlaneBox, x)) {
        const Vector3 p = tf.GetPosition();
        tf.SetPosition({x, p.y, p.z});
    }

    // The spacing is derived from the x of the first two slots, so the whole row follows from
    // those two values.
    distance_x = start_pos_x_2 - start_pos_x;
    for (std::size_t i = 0; i < planeBoxes.size(); ++i) {
        PlaneBox* slot = planeBoxes[i].Get();
        if (!slot) continue;
        Transform& st = slot->GetTransform();
        const Vector3 local = st.GetLocalPosition();
        // Slot i stands i steps from the first: with a start of 2 and a step of -0.8, slot 3 gets
        // 2 - 2.4 = -0.4.
        const float x = start_pos_x + distance_x * static_cast<float>(i);
        st.SetLocalPosition({x, local.y, local.z});
        if (slot->vfxMerge) slot->vfxMerge->GetTransform().SetLocalPosition({x, local.y, local.z - 0.5f});
        // Comes after both the bar and the slot have moved, since the centre is a world position.
        slot->SetCenterPos();
    }

    // An unlocked eighth slot stays unlocked through every layout.
    if (isFinalSlotUnlocked) {
        // Set before InitBoxs, which puts the final slot back into the row only when MaxSlot is 8.
        MaxSlot = 8;
        InitBoxs();
    }
    if (static_cast<int>(planeBoxes.size()) < MaxSlot)
        Log::Write("UnderBoxController: " + std::to_string(MaxSlot) + " usable slots but only " +
                   std::to_string(planeBoxes.size()) + " in the scene");
}

// Can be repeated: the final slot is appended only if the row lacks it, and then each index is
// renumbered to match its position.
void UnderBoxController::InitBoxs() {
    if (MaxSlot == 8 && finalPaneBox &&
        std::find(planeBoxes.begin(), planeBoxes.end(), finalPaneBox) == planeBoxes.end())
        planeBoxes.push_back(finalPaneBox);
    for (std::size_t i = 0; i < planeBoxes.size(); ++i)
        if (PlaneBox* slot = planeBoxes[i].Get()) slot->index = static_cast<int>(i);
}

void UnderBoxController::UnlockFinalSlot() {
    const int before = MaxSlot;
    // The new count has to be in place before InitBoxs reads it to decide whether the final slot
    // joins the row.
    MaxSlot = 8;
    isFinalSlotUnlocked = true;
    if (before <= 8) InitBoxs();
}

// ---------------------------------------------------------------------------------------------------------
// Insert

bool UnderBoxController::IsMatch(const MatchObject& _matchObject, bool isReverse) const {
    const int count = Count();
    auto same = [&](int i) {
        const MatchObject* o = listMatchObject[static_cast<std::size_t>(i)].Get();
        return o && o->type == _matchObject.type;
    };
    // The direction changes only where the search begins, not the answer: whether three neighbours
    // share the type. With fewer than three objects neither loop runs.
    if (isReverse) {
        for (int i = count - 1; i >= 2; --i)
            if (same(i) && same(i - 1) && same(i - 2)) return true;
    } else {
        for (int i = 0; i + 2 < count; ++i)
            if (same(i) && same(i + 1) && same(i + 2)) return true;
    }
    return false;
}

// Finds the rightmost object of the same type and answers the place just after it. With [A, B, B,
// C] and room left, a B gets index 3 and C moves to 4, while a D gets 4, the end. If three of the
// type already stand together awaiting their merge, the newcomer goes to the end too. A full bar
// gives -1.
int UnderBoxController::GetAvailableIndex(const MatchObject& _matchObject) const {
    const int count = Count();
    for (int i = count - 1; i >= 0; --i) {
        const MatchObject* o = listMatchObject[static_cast<std::size_t>(i)].Get();
        if (!o || o->type != _matchObject.type) continue;
        if (count < MaxSlot && !IsMatch(_matchObject, true)) return i + 1;
        break;
    }
    return count < MaxSlot ? count : -1;
}

float UnderBoxController::ReflyTime(float dx) {
    // A quarter of a second per unit, held between 0.1 and 0.25: a shift of 0.8 takes 0.2 seconds,
    // 0.3 would take 0.075 and is raised to 0.1, and 2 is cut to 0.25.
    return std::clamp(std::abs(dx) * 0.2f / 0.8f, 0.1f, 0.25f);
}

void UnderBoxController::AddMatchObject(MatchObject& _matchObject) {
    AddMatchObjectAsync(Ref<MatchObject>(_matchObject)).Forget();
}

Task<void> UnderBoxController::AddMatchObjectAsync(Ref<MatchObject> objRef) {
    // The Ref is dereferenced at once, so the object must be alive when the call is made.
    MatchObject& obj = *objRef;
    if (!IsPlaneBoxAvailable()) {
        obj.ResetMatchObject();
        co_return;
    }
    const int index = GetAvailableIndex(obj);
    // The target slot must exist before the list changes, because the flight below dereferences
    // it.
    if (index == -1 || index > GameManager::MAX_PLANE_BOX_SLOT || !SlotAt(index)) {
        obj.ResetMatchObject();
        co_return;
    }
    // Objects from this index on move one place right in the list; their slots still hold the old
    // occupants until the loop below reassigns them.
    listMatchObject.insert(listMatchObject.begin() + std::min(index, Count()), objRef);
    // Goals count an object as it enters the bar; the level may be won right here.
    if (GameManager* manager = GameManager::instance.Get()) manager->CheckCorrectly(obj).Forget();

    Ref<UnderBoxController> self(this);
    const CancellationToken token = GetDestroyCancellationToken();
    std::vector<Task<void>> flights;
    flights.push_back(obj.FlyToTarget(*SlotAt(index), FlyType::ContextToBased, nullptr, 0.35f));
    // Re-read the count on every pass: a merge may shorten the list during a wait.
    for (int i = 0; i < Count(); ++i) {
        PlaneBox* slot = SlotAt(i);
        MatchObject* o = listMatchObject[static_cast<std::size_t>(i)].Get();
        if (!slot || !o) continue;
        // The slot takes the object before its flight begins, so the assignment is already right
        // while the object is still under way.
        slot->ApplyObject(*o);
        // Objects still on their first flight are left to it.
        if (slot->IsTruePosition() || o->isDestroy || !o->isInBoard) continue;
        const float dx = o->GetTransform().GetPosition().x - slot->GetTransform().GetPosition().x;
        flights.push_back(o->FlyToTarget(*slot, FlyType::BasedToBased, nullptr, ReflyTime(dx)));
        // Spaces the shifted objects 50 ms apart, so the neighbours start one after another.
        co_await Delay(50, token);
        if (!self) co_return;
    }
    // The merge check has to wait for the landings, since CheckMatch refuses objects that are
    // moving or away from their slot.
    co_await WhenAll(std::move(flights));
    if (!self) co_return;

    CheckCorrectPlace().Forget();
    CheckWarmingSlot();
    if (Count() < MaxSlot) co_return;

    // Full bar: the level ends as out of space unless a merge starts within 700 ms.
    if (cts_CheckAlmostFullSlot) cts_CheckAlmostFullSlot->Cancel();
    // Each wait gets its own source, because a cancelled one stays cancelled; cancelling the old
    // one first leaves just the newest wait running.
    cts_CheckAlmostFullSlot = std::make_unique<CancellationTokenSource>();
    try {
        co_await Delay(700, cts_CheckAlmostFullSlot->Token());
    } catch (const OperationCanceledException&) {
        // A merge, a newer full bar or the disabling of this one has taken over, so this wait ends
        // quietly.
        co_return;
    }
    // An undo may have freed a place or the level may have been won during the wait, so both are
    // tested again.
    if (!self || Count() < MaxSlot || GameFlags::isWin) co_return;
    if (PlaneBox* last = SlotAt(MaxSlot - 1)) last->HideNhapNhay();
    // Set before the event goes out, so its handlers already find the game paused.
    GameFlags::isPauseGame = true;
    LevelHudLink::onEndGame.Invoke(EndGameType::OutSpace);
}

// ---------------------------------------------------------------------------------------------------------
// Merge of three

Task<void> UnderBoxController::CheckCorrectPlace() {
    Ref<UnderBoxController> self(this);
    const CancellationToken token = GetDestroyCancellationToken();
    std::vector<Task<void>> flights;
    for (int i = 0; i < Count(); ++i) {
        PlaneBox* slot = SlotAt(i);
        // Reads the occupant from the slot rather than from the list, so the slots must have been
        // reassigned before this pass can close a gap.
        MatchObject* o = slot ? slot->matchObject.Get() : nullptr;
        if (!o || slot->IsTruePosition() || o->isDestroy || !o->isInBoard) continue;
        const float dx = o->GetTransform().GetPosition().x - slot->GetTransform().GetPosition().x;
        flights.push_back(o->FlyToTarget(*slot, FlyType::BasedToBased, nullptr, ReflyTime(dx)));
        co_await Delay(50, token);
        if (!self) co_return;
    }
    co_await WhenAll(std::move(flights));
    if (!self) co_return;
    // Runs only after the flights started here have ended, when the positions can be judged.
    CheckAllMatches();
}

void UnderBoxController::CheckAllMatches() {
    // Each check takes its run out of the list before its first wait, so the next one sees the rest.
    for (int i = 0; i < Count() - 2; ++i)
        if (PlaneBox* slot = SlotAt(i); slot && slot->matchObject) CheckMatch(*slot->matchObject).Forget();
}

Task<void> UnderBoxController::CheckMatch(MatchObject& _matchObject) {
    const std::string type = _matchObject.type;
    auto isType = [&](int i) {
        const MatchObject* o = listMatchObject[static_cast<std::size_t>(i)].Get();
        return o && o->type == type;
    };
    // Looks for the leftmost run of the type in the whole list, not just at the slot the caller
    // came from.
    for (int i = 0; i < Count() - 2; ++i) {
        if (!isType(i) || !isType(i + 1) || !isType(i + 2)) continue;
        PlaneBox* slots[3] = {SlotAt(i), SlotAt(i + 1), SlotAt(i + 2)};
        // One object still flying or out of place makes the check give up before it has changed
        // anything.
        for (PlaneBox* slot : slots)
            if (!slot || !slot->matchObject || !slot->IsTruePosition() || slot->matchObject->isMoving)
                co_return;

        slots[2]->SetCorrectAnim(0);
        slots[2]->matchObject->SetPlaceAnim(*slots[2]);
        slots[1]->SetCorrectAnim(0);
        slots[1]->matchObject->SetCorrectAnim(0);
        slots[0]->SetCorrectAnim(0);
        slots[0]->matchObject->SetCorrectAnim(0);
        // Copied before the slots are reset, because ResetBox clears the Refs they are taken from.
        Ref<MatchObject> obj0 = slots[0]->matchObject, obj1 = slots[1]->matchObject,
                         obj2 = slots[2]->matchObject;
        for (PlaneBox* slot : slots) slot->ResetBox();
        const auto at = listMatchObject.begin() + i;
        // With [A, B, B, B, C] and i = 1, entries 1 to 3 go and [A, C] remains.
        listMatchObject.erase(at, at + 3);

        Ref<UnderBoxController> self(this);
        // During these 100 ms the three objects are in neither the list nor a slot; the local Refs
        // alone follow them.
        co_await Delay(100, GetDestroyCancellationToken());
        if (!self) co_return;
        if (obj0 && obj1 && obj2) Merge3Object(*obj0, *obj1, *obj2, i).Forget();
        // The run has made room, so a pending out-of-space wait must not end the level.
        if (cts_CheckAlmostFullSlot) cts_CheckAlmostFullSlot->Cancel();
        co_return;
    }
}

Task<void> UnderBoxController::Merge3Object(MatchObject& obj0, MatchObject& obj1, MatchObject& obj2,
                                            int /*indexMerge*/) {
    Ref<UnderBoxController> self(this);
    // The callbacks and the code after the waits use these Refs, since the three objects are
    // destroyed at different moments.
    Ref<MatchObject> r0(obj0), r1(obj1), r2(obj2);

    if (TrackingMatchAction* tracking = TrackingMatchAction::Instance()) tracking->TrackMerge(obj0.type);
    // Objects to the right of the run now stand three places lower in the list, so all slots are
    // emptied and filled again from it: the object once at 5 goes to slot 2. This assigns only;
    // CheckCorrectPlace flies them there.
    ResetPlaneBoxs();
    for (int i = 0; i < Count(); ++i)
        if (PlaneBox* slot = SlotAt(i); slot && listMatchObject[static_cast<std::size_t>(i)])
            slot->ApplyObject(*listMatchObject[static_cast<std::size_t>(i)]);

    if (Configs::item_match_broken_2) {
        // In this variant the three MergeMove tasks carry the whole merge, and the gap closes when
        // the last one is done.
        co_await WhenAll(obj0.MergeMove(nullptr, false), obj1.MergeMove(nullptr, true),
                         obj2.MergeMove(nullptr, false));
        if (!self) co_return;
        VibrationController::Haptic();
        CheckCorrectPlace().Forget();
        co_return;
    }

    // Classic: the outer objects fly into the middle one, which pops with the slot's particle.
    obj0.MergeMove(nullptr, false).Forget();
    obj1.MergeMove(nullptr, true).Forget();
    obj2.MergeMove(nullptr, false).Forget();
    const float endScale = obj2.GetTransform().GetLocalScale().x + 0.15f;
    // Half the middle object's height at its largest scale: a scale of 0.5 grows to 0.65, and with
    // a height of 1.2 the offset is 0.39. The effect is placed that far along z from the object.
    const float centerDistance = endScale * obj1.currentHeight * 0.5f;
    Tweens::MoveZ(obj0.GetTransform(), -3.07f, 0.15f).SetEase(Ease::Linear);
    Tweens::MoveZ(obj2.GetTransform(), -3.07f, 0.15f).SetEase(Ease::Linear);
    // The middle object waits 0.13 seconds, grows for 0.12 and shrinks for 0.1, so it is gone
    // after about 0.35. The outer two arrive after 0.15 + 0.125 = 0.275 seconds, while it is
    // shrinking.
    Tweens::Scale(obj1.GetTransform(), endScale, 0.12f)
        .SetDelay(0.13f)
        .SetEase(Ease::Linear)
        .OnComplete([r1, centerDistance] {
            if (!r1) return;
            Tweens::Scale(r1->GetTransform(), 0.0f, 0.1f)
                .SetEase(Ease::InBack)
                .OnComplete([r1, centerDistance] {
                    if (!r1) return;
                    VibrationController::Haptic();
                    PlaySfx(SfxClip::sfx_3item_match, SoundExtension::wav);
                    // The position is read before DestroyObject, while the object is still there
                    // to give it.
                    const Vector3 p = r1->GetTransform().GetPosition();
                    if (GameVfxManager* vfx = GameVfxManager::instance.Get())
                        vfx->PlayMergeVfx(*r1, {p.x, p.y, p.z + centerDistance}, false, 0).Forget();
                    r1->DestroyObject(0);
                });
        });
    co_await Tweens::MoveZ(obj1.GetTransform(), obj1.GetTransform().GetPosition().z + 0.52999f, 0.15f)
        .SetEase(Ease::Linear)
        .AwaitCompletion();
    if (!self || !r0 || !r1 || !r2) co_return;
    // Read only after the middle object's own slide has ended, so the outer two aim at where it
    // comes to rest.
    const Vector3 middle = r1->GetTransform().GetPosition();
    Tween in0 = Tweens::Move(r0->GetTransform(), middle, 0.125f).SetEase(Ease::InBack);
    Tween in2 = Tweens::Move(r2->GetTransform(), middle, 0.125f).SetEase(Ease::InBack);
    // Both flights were started before the first wait, so they run side by side rather than in
    // turn.
    co_await in0.AwaitCompletion();
    co_await in2.AwaitCompletion();
    if (!self) co_return;
    if (r0) r0->DestroyObject(0);
    if (r2) r2->DestroyObject(0);
    // Closes the gap and looks for further runs that the shift has brought together.
    CheckCorrectPlace().Forget();
}

// ---------------------------------------------------------------------------------------------------------
// Fullness

void UnderBoxController::CheckWarmingSlot() {
    PlaneBox* last = SlotAt(MaxSlot - 1);
    if (!last) return;
    // Blinks only with exactly one place left: of seven slots, six objects show the warning, while
    // five or seven hide it.
    if (Count() == MaxSlot - 1)
        last->ShowNhapNhay().Forget();
    else
        last->HideNhapNhay();
}

void UnderBoxController::ShowAlmostFullSlot() {
    ShowAlmostFullSlotAsync().Forget();
}

Task<void> UnderBoxController::ShowAlmostFullSlotAsync() {
    Ref<UnderBoxController> self(this);
    co_await Delay(500, GetDestroyCancellationToken());
    // Judges the bar as it stands after the half second, so the warning stays off if the count has
    // changed meanwhile.
    if (self) CheckWarmingSlot();
}

bool UnderBoxController::CheckAlmostFullSlot() const {
    // Also true for a bar that is completely full.
    return Count() >= MaxSlot - 1;
}

bool UnderBoxController::CheckFullSlot() const {
    return Count() >= MaxSlot;
}

// ---------------------------------------------------------------------------------------------------------
// Undo, clear and queries

void UnderBoxController::ReturnToGoals(MatchObject& object) {
    // The label and the level's goal data are raised separately; an object that is no goal leaves
    // the goal data unchanged.
    if (TargetLabelController* labels = TargetLabelController::instance.Get()) labels->UpdateUI(object, 1);
    GameManager* manager = GameManager::instance.Get();
    if (!manager || !manager->CheckObjectNeedInTarget(object)) return;
    if (auto* goal = manager->GetMatchObjectDataTarget(object)) goal->count += 1;
}

void UnderBoxController::UndoObject() {
    if (listMatchObject.empty()) return;
    if (GameManager* manager = GameManager::instance.Get()) manager->Event_AddNameBoosterUse("Undo");
    PlaySfx(SfxClip::sfx_boosters_undo, SoundExtension::mp3);

    // The rightmost object, which need not be the one tapped last.
    Ref<MatchObject> last = listMatchObject.back();
    if (!last) {
        // A destroyed object has nothing to give back, so just its list entry is dropped.
        listMatchObject.pop_back();
        return;
    }
    // Its slot: the one it flies to, and the one the bar gave it should its flight not have begun yet.
    if (PlaneBox* slot = last->planeBox.Get(); slot && slot->matchObject == last.Get()) slot->ResetBox();
    // The object is still in the list here, which makes Count() - 1 its own position; popping it
    // earlier would point at its left neighbour.
    if (PlaneBox* slot = SlotAt(Count() - 1); slot && slot->matchObject == last.Get()) slot->ResetBox();
    ReturnToGoals(*last);
    last->Undo().Forget();
    listMatchObject.pop_back();
    // Called after the pop, so the warning follows the new count.
    CheckWarmingSlot();
}

void UnderBoxController::ClearBar() {
    // The list empties at once, so counts and match checks see an empty bar while the slots are
    // still released one by one.
    listMatchObject.clear();
    ClearBarAsync().Forget();
}

Task<void> UnderBoxController::ClearBarAsync() {
    Ref<UnderBoxController> self(this);
    const CancellationToken token = GetDestroyCancellationToken();
    for (std::size_t i = 0; i < planeBoxes.size(); ++i) {
        PlaneBox* slot = planeBoxes[i].Get();
        if (!slot || !slot->matchObject) continue;
        // Keeps hold of the object independently of the slot, whose own Ref is cleared by
        // ResetBox.
        Ref<MatchObject> object = slot->matchObject;
        object->Undo().Forget();
        ReturnToGoals(*object);
        slot->ResetBox();
        // Releases the objects 20 ms apart, so seven of them take about 140 ms.
        co_await Delay(20, token);
        if (!self) co_return;
    }
}

int UnderBoxController::GetCountAvailableObject(const std::string& name) const {
    // The name is compared with each object's type; destroyed entries are not counted.
    return static_cast<int>(std::count_if(listMatchObject.begin(), listMatchObject.end(),
                                          [&](const Ref<MatchObject>& o) { return o && o->type == name; }));
}

bool UnderBoxController::IsPlaneBoxAvailable() const {
    return std::any_of(planeBoxes.begin(), planeBoxes.end(), [](const Ref<PlaneBox>& slot) {
        // A slot whose occupant was destroyed counts as free although its state is still Full.
        return slot && (slot->planeBoxState == PlaneBoxState::Empty || !slot->matchObject);
    });
}

PlaneBox* UnderBoxController::GetPlaneBoxAvailable() const {
    for (const auto& slot : planeBoxes)
        if (slot && slot->planeBoxState == PlaneBoxState::Empty) return slot.Get();
    // With no Empty slot the answer is the first one, which may be occupied, or null if the row
    // has none.
    return SlotAt(0);
}

void UnderBoxController::ResetPlaneBoxs() {
    // Touches the slots only, not the list, so a caller that keeps objects in the bar must apply
    // them again.
    for (const auto& slot : planeBoxes)
        if (slot) slot->ResetBox();
}

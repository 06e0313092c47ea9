/*
 * Plays the arrival of a won quest item in the chapter scene, each step starting the next: load
 * the picture, fly it to the story object, run the tool or background animation, change the
 * object's look, give thanks, show the closing lines. RewardItemDressActive lowers
 * isFinishRewardConverstation at the start and the step that ends the chain raises it. Later steps
 * run detached, so that flag, not the returned task, marks the end. Coroutines hold a Ref to this
 * component because it can be destroyed while they wait.
 */
#include "game/home/QuestItemDelivery.h"

#include <exception>
#include <optional>

#include "engine/anim/CameraTweens.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/task/Awaitables.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/tween/Tweens.h"
#include "game/chapter/BackGroundController.h"
#include "game/chapter/StoryController.h"
#include "game/chapter/StoryObject.h"
#include "game/chapter/ToolController.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/SoundController.h"
#include "game/foundation/ZorvManager.h"
#include "game/home/StoryMaskController.h"
#include "game/story/StoriesManager.h"

namespace {

constexpr float kFlyWidth = 0.9f;  // world units of the picture as it leaves the road map
constexpr float kZoomSeconds = 0.65f;
const engine::Vector3 kNormalView{0, 0, -10};
constexpr float kNormalSize = 5;

void Sound(SfxClip clip) {
    if (SoundController* sound = SoundController::instance.Get()) sound->LoadAddressableSFX(clip).Forget();
}

// Starts both camera tweens and returns at once; a caller that needs the view settled waits by
// itself, as CloseQuest does. The z of the given point is ignored, so the camera stays at -10.
void ZoomTo(float size, engine::Vector3 at, float seconds) {
    if (engine::Camera* camera = engine::Camera::Main()) {
        engine::CameraTweens::OrthoSize(*camera, size, seconds);
        engine::CameraTweens::Move(*camera, {at.x, at.y, kNormalView.z}, seconds);
    }
}

// The heroine of the loaded chapter scene; a scene without her leaves the delivery its timed stand-ins.
CharacterController* Heroine() {
    StoryController* story = StoryController::Instance();
    ChapterController* scene = story ? story->GetCurrentChapterController() : nullptr;
    return scene ? scene->GetCharacterController() : nullptr;
}

}  // namespace

std::string QuestItemDelivery::ThumbAddress(const std::string& type) {
    return "Assets/ZorvResources/ObjectPrefabs/Thumb/" + type + ".png";
}

void QuestItemDelivery::OnDestroy() {
    AddressablesManager::ReleaseAsset(picture);
    picture.reset();
}

void QuestItemDelivery::HideFlyItem() {
    if (engine::SpriteRenderer* fly = flyObjectItem.Get()) fly->GetGameObject().SetActive(false);
}

engine::Task<void> QuestItemDelivery::RewardItemDressActive(std::string type) {
    engine::Ref<QuestItemDelivery> self(this);
    // Lowered before the first wait, so a caller that polls the flag after this task cannot
    // mistake an earlier delivery's end for this one's.
    isFinishRewardConverstation = false;
    engine::SpriteRenderer* fly = flyObjectItem.Get();
    if (fly) fly->GetGameObject().SetActive(true);
    std::shared_ptr<engine::Sprite> loaded;
    try {
        loaded = co_await AddressablesManager::Load<engine::Sprite>(ThumbAddress(type));
    } catch (const engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception&) {
        // The loader logged the address; the road map must not wait for a delivery that cannot fly.
        if (!self) co_return;
        HideFlyItem();
        isFinishRewardConverstation = true;
        co_return;
    }
    if (!self) {
        // The component was destroyed before this picture arrived, so its OnDestroy cannot have
        // released it.
        AddressablesManager::ReleaseAsset(loaded);
        co_return;
    }
    AddressablesManager::ReleaseAsset(picture);
    picture = loaded;
    if ((fly = flyObjectItem.Get())) {
        fly->SetSprite(picture);
        // Remembered before the jump, since Fly puts the renderer back here for the next delivery.
        flyStart = fly->GetTransform().GetPosition();
        // Brings pictures of different sizes to one width: one 1.8 units wide gets 0.9 / 1.8 = 0.5
        // on both axes, which keeps its proportions.
        const float s = kFlyWidth / picture->GetSize().x;
        fly->GetTransform().SetLocalScale({s, s, 1});
    }

    Sound(SfxClip::sfx_new_tool_appear);
    if (ZorvManager* overlay = ZorvManager::Instance.Get()) {
        overlay->onHideAllUI.Invoke();
        overlay->HideBlockUI();
    }
    StoryController* story = StoryController::Instance();
    ChapterController* scene = story ? story->GetCurrentChapterController() : nullptr;
    StoriesManager* stories = StoriesManager::Instance.Get();
    const Quest* active = stories ? stories->GetCurrentChapter().GetActiveQuest() : nullptr;
    // Null when any link is absent: the chapter scene, the active quest or the object itself. The
    // flag is then raised at once, so the road map goes on.
    StoryObject* object = scene && active ? scene->GetStoryObjectType(*active) : nullptr;
    if (!object) {
        HideFlyItem();
        engine::Log::Write("objectType is null");
        isFinishRewardConverstation = true;
        co_return;
    }
    // A copy, because active points into the story data and the later steps outlive this function.
    const Quest q = *active;
    engine::Ref<StoryObject> target(object);
    co_await engine::Delay(100);
    if (!self || !target) co_return;
    co_await Fly(target->GetTransform().GetPosition());
    if (!self || !target) co_return;
    ToolStep(q, target).Forget();
}

engine::Task<void> QuestItemDelivery::Fly(engine::Vector3 target) {
    engine::Ref<QuestItemDelivery> self(this);
    engine::SpriteRenderer* fly = flyObjectItem.Get();
    if (fly) {
        engine::Transform& t = fly->GetTransform();
        // Grows over the same 0.9 seconds as the jump: a scale of 0.5 ends at 0.75. It is not put
        // back here, as the next delivery sets the scale once its picture has loaded.
        engine::Tweens::Scale(t, t.GetLocalScale() * 1.5f, 0.9f);
        co_await engine::Tweens::Jump(t, {target.x, target.y, flyStart.z}, 0.75f, 1, 0.9f).AwaitCompletion();
        if (!self) co_return;
        t.SetPosition(flyStart);
    }
    Sound(SfxClip::sfx_new_tool_apply);
    HideFlyItem();
}

engine::Task<void> QuestItemDelivery::ToolStep(Quest q, engine::Ref<StoryObject> object) {
    engine::Ref<QuestItemDelivery> self(this);
    if (q.toolType == ToolType::Tool) {
        ZoomTo(object->cameraSize, object->focusPos, kZoomSeconds);
        if (CharacterController* heroine = Heroine()) co_await heroine->SetPoseAnim();
        if (!self || !object) co_return;
        // Empty when the scene has no ToolController. The task is awaited only after the skin
        // change, so this step ends no earlier than the animation.
        std::optional<engine::Task<void>> animation;
        if (ToolController* tool = ToolController::instance.Get())
            animation.emplace(tool->ShowToolAnimationAsync(q.tool_animation_name));
        // The new look lands while the tool works.
        if (q.isUpdateSkinFirst) {
            co_await engine::Delay(200);
            if (!self) co_return;
            if (CharacterController* heroine = Heroine()) heroine->UpdateNewSkinProcess(nullptr);
        }
        if (animation) co_await *animation;
    } else if (q.toolType == ToolType::BG) {
        std::optional<engine::Task<void>> animation;
        if (BackGroundController* background = BackGroundController::instance.Get())
            animation.emplace(background->ShowToolAnimationAsync(q.tool_animation_name));
        // The preview lands while the background plays.
        if (q.isUpdateSkinFirst) {
            co_await engine::Delay(10);
            if (object && object->objectType == ObjectType::ObjectItem) object->PreviewNextState();
        }
        if (animation) co_await *animation;
    }
    if (!self || !object) co_return;
    ChangeStep(q, *object);
}

// Every row ends in the thanks, whose callback starts the quest's closing part.
void QuestItemDelivery::ChangeStep(const Quest& q, StoryObject& object) {
    engine::Ref<QuestItemDelivery> self(this);
    // Copies q, since the reference belongs to ToolStep's frame and the callback can run after
    // that has ended.
    auto close = [self, q] {
        if (self) self->ShowEndConversition(&q);
    };
    // Decides what triggers the thanks: an ObjectItem's completion callback or, for a DressItem,
    // the heroine's skin change. With isUpdateSkinFirst the look was handled in ToolStep, so both
    // kinds take the short way at the bottom, as does a DressItem without a heroine.
    if (object.objectType == ObjectType::ObjectItem && !q.isUpdateSkinFirst) {
        object.ShowActionComplete([self, close] {
            if (!self) return;
            // The lambda takes its data as parameters because these are copied into the coroutine
            // frame, while captures would die with the temporary lambda at the first wait.
            [](engine::Ref<QuestItemDelivery> owner, std::function<void()> then) -> engine::Task<void> {
                co_await engine::Delay(200);
                if (owner) owner->ThankYou(std::move(then));
            }(self, close)
                                                                                        .Forget();
        });
        return;
    }
    CharacterController* heroine = Heroine();
    if (object.objectType == ObjectType::DressItem && !q.isUpdateSkinFirst && heroine) {
        engine::Ref<StoryObject> worn(object);
        heroine->UpdateNewSkinProcess([self, worn, close] {
            if (!self) return;
            if (worn) worn->ShowFxComplete(nullptr);
            self->ThankYou(close);
        });
        return;
    }
    object.ShowFxComplete(nullptr);
    ThankYou(close);
}

// The heroine's thanks are timed, not tied to her animation: the closing part follows 500 ms after.
void QuestItemDelivery::ThankYou(std::function<void()> then) {
    if (CharacterController* heroine = Heroine()) {
        heroine->ShowThankYouAnim(std::move(then));
        return;
    }
    // With no heroine to call back, the sound and half a second take the place of her animation,
    // so the chain still reaches the closing part.
    Sound(SfxClip::sfx_new_tool_accomplished);
    [](engine::Ref<QuestItemDelivery> owner, std::function<void()> then) -> engine::Task<void> {
        co_await engine::Delay(500);
        if (owner && then) then();
    }(engine::Ref<QuestItemDelivery>(this), std::move(then))
                                                                                .Forget();
}

// Without closing lines the delivery ends here. Otherwise CloseQuest gets its own copy of the
// quest, so the pointer need not outlive this call.
void QuestItemDelivery::ShowEndConversition(const Quest* q) {
    if (!q || q->conversation_end.empty()) {
        isFinishRewardConverstation = true;
        return;
    }
    CloseQuest(*q).Forget();
}

engine::Task<void> QuestItemDelivery::CloseQuest(Quest q) {
    engine::Ref<QuestItemDelivery> self(this);
    ZoomTo(kNormalSize, kNormalView, 0.5f);
    // The first 500 ms cover the zoom back, which takes 0.5 seconds; another 250 ms let the view
    // rest before the lines.
    co_await engine::Delay(500 + 250);
    if (!self) co_return;
    // Whole seconds only: 1.5 waits one second.
    const int seconds = static_cast<int>(q.timeDelayShowConversation);
    if (seconds > 0) co_await engine::Delay(seconds * 1000);
    if (!self) co_return;
    StoryMaskController* mask = StoryMaskController::instance.Get();
    if (!mask) {
        engine::Log::Write("QuestItemDelivery: no conversation player; the closing lines are left out");
        isFinishRewardConverstation = true;
        co_return;
    }
    mask->RunConversation(q.conversation_end, [self] {
        if (self) self->isFinishRewardConverstation = true;
    });
}

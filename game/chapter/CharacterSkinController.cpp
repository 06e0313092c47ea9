/*
 * Dresses and animates a skeleton from quest data. LoadAndInitSkin brings in the skeleton if
 * needed, then InitSkin picks the stage for the current level and a looping mood. A look changes
 * in two steps that must keep their order: UpdateCharacterSkin builds characterSkin, and
 * UpdateCombinedSkin puts it on the skeleton. Animations share track 0, so a new one takes the
 * place of the one before. The callbacks of a delivery run on fixed delays, not on the end of an
 * animation.
 */
#include "game/chapter/CharacterSkinController.h"

#include <exception>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/task/Awaitables.h"
#include "game/chapter/TalkingController.h"
#include "game/foundation/AddressablesManager.h"
#include "game/foundation/Configs.h"
#include "game/foundation/SoundController.h"
#include "game/story/StoriesManager.h"

namespace {

// Strips spaces only, not tabs or line breaks. For "  red hat " the first letter is at 2 and the
// last at 8, so 7 characters are kept; a string of spaces alone gives an empty one.
std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The pointer leads into the stories manager's data, so callers fetch it afresh instead of keeping
// it across a wait.
const Chapter* CurrentChapter() {
    StoriesManager* story = StoriesManager::Instance.Get();
    return story ? &story->GetCurrentChapter() : nullptr;
}

// A free coroutine with its own copies of the arguments. The callback is dropped if the controller
// is gone when the delay ends.
engine::Task<void> After(int milliseconds, engine::Ref<CharacterSkinController> owner,
                         std::function<void()> then) {
    co_await engine::Delay(milliseconds);
    if (owner && then) then();
}

}  // namespace

void CharacterSkinController::Awake() {
    if (!instance) instance = this;
}

void CharacterSkinController::OnEnable() {
    ListenForTalk();
}

void CharacterSkinController::OnDisable() {
    if (engine::AnimationState* state = characterSkeleton ? characterSkeleton->GetState() : nullptr)
        state->onEvent.Remove(talkHandle);
}

void CharacterSkinController::ListenForTalk() {
    engine::AnimationState* state = characterSkeleton ? characterSkeleton->GetState() : nullptr;
    if (!state) return;
    // Removing the old handle first lets this be called again, on enabling and after a load,
    // without the bubble popping twice for one event.
    state->onEvent.Remove(talkHandle);
    talkHandle = state->onEvent.Add([](engine::TrackEntry&, const engine::SkeletonEvent& e) {
        if (e.name != "talk") return;
        if (TalkingController* bubble = TalkingController::instance.Get()) bubble->CheckShowRequieLevel();
    });
}

engine::Task<void> CharacterSkinController::LoadAndInitSkin() {
    engine::Ref<CharacterSkinController> self(this);
    // Loads only when the skeleton component is still empty and an address is given; otherwise the
    // stage and mood are simply worked out again.
    if (characterSkeleton && !characterSkeleton->GetSkeleton() && !skeletonAddress.empty()) {
        std::shared_ptr<engine::SkeletonData> data;
        try {
            data = co_await AddressablesManager::Load<engine::SkeletonData>(skeletonAddress);
        } catch (const std::exception&) {
            co_return;
        }
        // She went away during the load, so nothing will hold the data and it has to be given back
        // here.
        if (!self || !characterSkeleton) {
            AddressablesManager::ReleaseAsset(data);
            co_return;
        }
        // The hold takes its share before the next line moves the pointer away.
        skeletonData.Keep(data);
        characterSkeleton->SetSkeletonData(std::move(data));
        // OnEnable may have run before there was an animation state to listen to.
        ListenForTalk();
    }
    co_await InitSkin();
}

engine::Task<void> CharacterSkinController::InitSkin() {
    const Chapter* chapter = CurrentChapter();
    if (!chapter) co_return;
    // Matches stages to quests by trimmed name and takes over the quest's level. A stage without a
    // quest keeps the level it has, and if two quests share a name the later one counts.
    for (const Quest& q : chapter->Quests)
        for (CharacterSkin& stage : characterSkins)
            if (Trimmed(stage.skinType) == Trimmed(q.questItemName)) stage.levelUnlock = q.level;
    const int levelIndex = Configs::LevelIndex;
    // Walks from the last stage back and takes the first one already unlocked, so the list must be
    // in stage order. With unlock levels 1, 5 and 9 and a level index of 6, the stage of 5 is
    // chosen. If none is unlocked, characterSkin stays as it was.
    for (auto it = characterSkins.rbegin(); it != characterSkins.rend(); ++it)
        if (it->levelUnlock <= levelIndex) {
            UpdateCharacterSkin(it->skinType);
            break;
        }
    // The mood after the last finished quest comes first; the active quest's start mood serves
    // only when there is no previous one.
    if (const Quest* previous = chapter->GetPreviousQuest())
        PlayAnimation(previous->endState, true);
    else if (const Quest* active = chapter->GetActiveQuest())
        PlayAnimation(active->startState, true);
    // Comes after the animation is set, because it also poses the skeleton with whatever is on the
    // track.
    UpdateCombinedSkin();
}

// Only builds the skin; nothing changes on screen until UpdateCombinedSkin. The first stage with
// exactly this name is used, and skin names the skeleton does not know are passed over.
void CharacterSkinController::UpdateCharacterSkin(const std::string& skinType) {
    characterSkin = std::make_unique<engine::Skin>("character-base");
    engine::Skeleton* skeleton = characterSkeleton ? characterSkeleton->GetSkeleton() : nullptr;
    for (const CharacterSkin& stage : characterSkins) {
        if (stage.skinType != skinType) continue;
        for (const std::string& name : stage.skins)
            if (const engine::Skin* part = skeleton ? skeleton->GetData().FindSkin(name) : nullptr)
                characterSkin->AddSkin(*part);
        break;
    }
}

void CharacterSkinController::UpdateCombinedSkin() {
    engine::Skeleton* skeleton = characterSkeleton ? characterSkeleton->GetSkeleton() : nullptr;
    if (!characterSkin || !skeleton) return;
    engine::Skin combined("character-combined");
    combined.AddSkin(*characterSkin);
    skeleton->SetSkin(combined);
    // Slots can still carry attachments of the old skin; the setup pose makes them take theirs
    // from the new one. The animation is then applied again on top, and the world transforms are
    // computed last from the resulting bones.
    skeleton->SetSlotsToSetupPose();
    // The new look shows at once, not at the next frame's pose.
    if (engine::AnimationState* state = characterSkeleton->GetState()) state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
}

void CharacterSkinController::IncreaseSkinProgress(std::function<void()> onDoneChangeSkin) {
    if (const Chapter* chapter = CurrentChapter())
        if (const Quest* active = chapter->GetActiveQuest()) UpdateCharacterSkin(active->questItemName);
    UpdateCombinedSkin();
    // Started whether or not a quest was found, so the caller gets its callback even when the look
    // did not change.
    After(300, engine::Ref<CharacterSkinController>(this), std::move(onDoneChangeSkin)).Forget();
}

void CharacterSkinController::ShowThankYouAnim(std::function<void()> onDoneChangeSkin) {
    if (SoundController* sound = SoundController::instance.Get())
        sound->LoadAddressableSFX(SfxClip::sfx_new_tool_accomplished, SoundExtension::mp3).Forget();
    const Chapter* chapter = CurrentChapter();
    if (const Quest* active = chapter ? chapter->GetActiveQuest() : nullptr) {
        engine::Ref<CharacterSkinController> self(this);
        // Copied now, because by the time the animation ends the active quest may be a different
        // one.
        const CharacterState end = active->endState;
        PlaySingleAnimation(
            active->reciveState,
            [self, end] {
                if (self) self->PlayAnimation(end, true);
            },
            1);
    }
    // Counts from the start of the animation, so the callback may come while she is still
    // thanking.
    After(500, engine::Ref<CharacterSkinController>(this), std::move(onDoneChangeSkin)).Forget();
}

engine::Task<void> CharacterSkinController::ShowPoseAnim() {
    if (const Chapter* chapter = CurrentChapter())
        if (const Quest* active = chapter->GetActiveQuest()) PlayAnimation(active->poseState, true);
    co_await engine::Delay(500);
}

namespace {

// Searches to the end so that a later entry for the same state overrides an earlier one. The
// result points into the list and is valid only while the list is unchanged.
const CharacterAnim* LastOf(const std::vector<CharacterAnim>& anims, CharacterState state) {
    const CharacterAnim* found = nullptr;
    for (const CharacterAnim& a : anims)
        if (a.characterState == state) found = &a;
    return found;
}

}  // namespace

void CharacterSkinController::PlayAnimation(CharacterState characterState, bool isLoop) {
    const CharacterAnim* anim = LastOf(characterAnims, characterState);
    if (anim) SetAnimation(anim->str_anim, isLoop);
}

void CharacterSkinController::PlaySingleAnimation(CharacterState characterState, std::function<void()> action,
                                                  float speed) {
    const CharacterAnim* anim = LastOf(characterAnims, characterState);
    engine::AnimationState* state = characterSkeleton ? characterSkeleton->GetState() : nullptr;
    std::shared_ptr<engine::TrackEntry> entry =
        anim && state ? state->SetAnimation(0, anim->str_anim, false) : nullptr;
    // With no entry, no state or no track there is no end to wait for, so the action runs now and
    // the caller's sequence goes on.
    if (!entry) {
        if (action) action();
        return;
    }
    // Scales this playback only: 1 is normal speed, 2 would take half the time.
    entry->timeScale = speed;
    entry->onComplete = [action = std::move(action)](engine::TrackEntry&) {
        if (action) action();
    };
}

void CharacterSkinController::SetAnimation(const std::string& animationName, bool loop) {
    if (engine::AnimationState* state = characterSkeleton ? characterSkeleton->GetState() : nullptr)
        state->SetAnimation(0, animationName, loop);
}

void CharacterSkinController::SetSockAnim() {
    engine::Ref<CharacterSkinController> self(this);
    PlaySingleAnimation(
        CharacterState::Sock,
        [self] {
            // Looked up when the animation ends, not when it starts, so the mood fits the quests
            // as they stand then.
            const Chapter* chapter = self ? CurrentChapter() : nullptr;
            if (!chapter) return;
            if (const Quest* previous = chapter->GetPreviousQuest())
                self->PlayAnimation(previous->endState, true);
            else if (const Quest* active = chapter->GetActiveQuest())
                self->PlayAnimation(active->startState, true);
        },
        1);
}

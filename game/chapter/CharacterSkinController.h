#pragma once
// The heroine of a chapter scene: her look is built from named skins, one stage per dress item earned (each
// stage lists her whole look), and her mood animations come from the quest data. A component on her
// skeleton in the chapter scene; the first one keeps the static instance. Nothing about her is stored:
// the stage is derived from the level index at every load and changed in place by a delivery.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/Skin.h"
#include "engine/task/Task.h"
#include "game/foundation/AssetHold.h"
#include "game/story/CharacterState.h"

// One stage of her look: named after the quest item that brings it.
struct CharacterSkin {
    std::string skinType;
    int levelUnlock = 0;             // 1-based; replaced at start by the level of the quest of that name
    std::vector<std::string> skins;  // skeleton skins that together make the stage's whole look
};

struct CharacterAnim {
    CharacterState characterState = CharacterState::Sad;
    std::string str_anim;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CharacterSkin, skinType, levelUnlock, skins)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(CharacterAnim, characterState, str_anim)

class CharacterSkinController : public engine::Component {
  public:
    static inline engine::Ref<CharacterSkinController> instance;

    std::string skeletonAddress;                  // her skeleton file, loaded when the scene is set up
    std::unique_ptr<engine::Skin> characterSkin;  // the stage built last ("character-base"); none at first
    engine::Ref<engine::SkeletonAnimation> characterSkeleton;
    std::vector<CharacterSkin> characterSkins;  // stage order
    std::vector<CharacterAnim> characterAnims;

    // Her skeleton, then InitSkin. A skeleton that cannot load leaves her out (logged by the loader).
    engine::Task<void> LoadAndInitSkin();
    // The stage of the current level and the mood that fits it. Completes at once.
    engine::Task<void> InitSkin();
    // The stage of the item being delivered, then onDoneChangeSkin 300 ms later.
    void IncreaseSkinProgress(std::function<void()> onDoneChangeSkin);
    // The receiving animation and sound; onDoneChangeSkin 500 ms after the start, whether or not the
    // animation has ended.
    void ShowThankYouAnim(std::function<void()> onDoneChangeSkin);
    // Loops the posing animation; completes after 500 ms.
    engine::Task<void> ShowPoseAnim();

    // The last entry of the state, looped or not; a state without one plays nothing.
    void PlayAnimation(CharacterState characterState, bool isLoop);
    // Once at speed, then action; a state without an entry calls action at once.
    void PlaySingleAnimation(CharacterState characterState, std::function<void()> action, float speed);
    void SetAnimation(const std::string& animationName, bool loop);
    // Startled, then the earned quest's end mood (the active quest's start mood before any is earned).
    void SetSockAnim();

    // A name no stage bears leaves the built skin empty.
    void UpdateCharacterSkin(const std::string& skinType);
    void UpdateCombinedSkin();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    AssetHold<engine::SkeletonData> skeletonData;  // loaded here, given back with her
    // Her "talk" moments pop the speech bubble.
    void ListenForTalk();
    engine::EventHandle talkHandle;
};

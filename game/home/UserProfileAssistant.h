#pragma once
// The player's profile popup, opened from the header's avatar: name, avatar, the level being played next,
// the first day played and four counts, with the edit panel for the name and the avatar. Made on demand
// and released when closed; a second one removes its own object.
#include "engine/scene/Ref.h"
#include "game/foundation/Singleton.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine
class ChooseAvatarGrid;
class PopUpAnimation;

class UserProfileAssistant final : public Singleton<UserProfileAssistant> {
  public:
    static constexpr const char* kAddress = "Assets/ZorvResources/UI/Profile/UserProfile.prefab";

    engine::Ref<engine::UiImage> imgAvatar;
    engine::Ref<engine::Text> txtName, txtDate, txtLevel;
    engine::Ref<engine::Text> txtFirstTryWins, txtLivesReceived, txtLivesSent, txtStoriesFinished;
    engine::Ref<ChooseAvatarGrid> editProfilePopup;
    engine::Ref<PopUpAnimation> popUp;

    void Show();
    void UpdateAvatar();
    void UpdateName();
    void ShowEditProfile();
    void CloseAll();

    static void RegisterPrefab();

  protected:
    void Start() override;
};

#pragma once
// The profile's edit panel: the name box and the grid of the 17 avatars, which unlock with the levels.
// The name and the avatar are stored at once (the name when its editing ends, the avatar on its tap).
// Part of the profile popup; slides in and out over a dimming.
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/foundation/Singleton.h"

namespace engine {
class InputField;
class RecyclingListView;
class RectTransform;
class UiImage;
}  // namespace engine

class ChooseAvatarGrid final : public Singleton<ChooseAvatarGrid> {
  public:
    static constexpr int kMaxNameLength = 20;  // code points

    engine::Ref<engine::InputField> ipfUserName;
    engine::Ref<engine::GameObject> txtTextUnAvalible;
    engine::Ref<engine::UiImage> avatar;
    engine::Ref<engine::UiImage> bg;
    engine::Ref<engine::RectTransform> mainPopup;
    engine::Ref<engine::GameObject> btnSave;
    engine::Ref<engine::RecyclingListView> grid;

    void ShowPopup();
    void Hide();
    // On every change of the name box: too short shows the warning and draws the name red.
    void CheckTextInfputing();
    // At the end of editing: a name of more than 2 characters is stored, any other is put back.
    void CheckNameInputFinish(const std::string& text);
    void UpdateAvatar();

    // The name as it is kept: control characters (line breaks, tabs, escapes) left out, since a name is
    // one line of plain text.
    static std::string CleanName(const std::string& text);
    static int Length(const std::string& text);

  protected:
    void Start() override;
};

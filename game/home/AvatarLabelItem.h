#pragma once
// One avatar cell of the profile editor: open, chosen or locked until its level, by the stored avatar and
// the current level; a tap picks it, or on a locked cell tells the level that opens it. A component on a
// cell of the editor's recycling grid, bound again whenever the grid reuses the cell.
#include "engine/events/EventHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/home/AvatarStatus.h"

namespace engine {
class RectTransform;
class UiImage;
}  // namespace engine
class ToolTip;

class AvatarLabelItem final : public engine::Component {
  public:
    int id = 0;
    int levelUnlock = 1;
    engine::Ref<engine::UiImage> imgAvatar;
    engine::Ref<engine::GameObject> selected;
    engine::Ref<engine::GameObject> lock;
    engine::Ref<ToolTip> toolTip;
    AvatarStatus avatarStatus = AvatarStatus::None;

    // The cell for avatar index (id - 1).
    void InitData(int index);
    void LabelClick();
    void SetSelected();
    void SetNormal();
    void SetLock();

    // A new cell under parent, in the game's look, its tap bound to LabelClick.
    static engine::GameObject& Build(engine::RectTransform& parent);

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::EventHandle avatarHandle;
};

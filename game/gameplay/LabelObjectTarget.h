#pragma once
// One goal label: the object's icon and the number still to collect, a pulse on every change and a tick
// once the goal is met. A component of the label template; the pre-level popup shows goals with it too.
#include <functional>
#include <string>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/task/Task.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/foundation/LevelEditor.h"

class LabelObjectTarget final : public engine::Component {
  public:
    engine::Ref<engine::Text> txtCount;
    engine::Ref<engine::UiImage> img;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::ParticleSystem> vfxHit;
    engine::Ref<engine::Transform> iconTick;
    std::string type;
    int count = 0;  // still to collect
    bool isQuestItem = false;

    void InitData(const MatchObjectData& _matchObjectData);
    // A met goal (count at 0 or less) never changes again.
    void UpdateCount(int add);
    void ShowQuestObject(std::function<void()> action);
    void HideObject();
    engine::Task<void> FlyToPos();

    // The address of a type's thumbnail.
    static std::string IconAddress(const std::string& type);
    // The icon's alpha to the value over duration seconds; an empty handle without an icon.
    engine::Tween FadeIcon(float alpha, float duration);

  protected:
    void RemapReferences(const engine::CloneMap& map) override;

  private:
    engine::Task<void> LoadIcon(std::string type);
    engine::Task<void> ShowQuestObjectAsync(std::function<void()> action);
    void ShowCount(int value);
};

#pragma once
// One node of the road map: a fixed slot and the content that slides between slots during the advance.
// The content holds the circle with the level number, the tick, gift and fire markers, and the Play
// button with its label and hard badge; a look shows the parts it needs and hides the rest.
#include <functional>
#include <string>

#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"
#include "game/home/RoadMapLayout.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
class Transform;
class UiImage;
}  // namespace engine

class RoadMapNodeDisplay final : public engine::Component {
  public:
    // A node in its slot at x (canvas units from the road's centre); the Play button calls onPlay.
    static RoadMapNodeDisplay& Create(engine::Transform& road, const std::string& name, float x,
                                      std::function<void()> onPlay);

    engine::Ref<engine::RectTransform> roadMapNodeRect;
    engine::Ref<engine::RectTransform> childTF;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::UiImage> circle_img;
    engine::Ref<engine::Text> txt_level;
    engine::Ref<engine::GameObject> iconTick;
    engine::Ref<engine::GameObject> iconGift;
    engine::Ref<engine::GameObject> iconFireNormal;
    engine::Ref<engine::UiImage> btn_play;
    // The Play button with its lip: what the looks fade and scale.
    engine::Ref<engine::RectTransform> playHolder;
    engine::Ref<engine::CanvasGroup> playGroup;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> txt_btn_play;
    engine::Ref<engine::GameObject> iconHard;
    bool isHideNode = false;

    // The static look for level index (ignored by the looks without a level).
    void Show(NodeLook look, int index);
    // The Play node turning into a finished (or plain) node, animated.
    void ShowNormalNodeAnim(int index, bool isMarkComplete);
    // This node becoming the Play node, animated; hidden nodes take the coming-soon look.
    void ShowPlayNodeAnim(int index, bool isHardLevel);
    // Slides the content to world x in 0.5 s.
    engine::Task<void> MoveTo(float worldX);
    void UpdateText();
    NodeLook GetLook() const { return look; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void SetPlayLabel(const std::string& text, float y);
    NodeLook look = NodeLook::Hidden;
    int shownIndex = 0;
    engine::EventHandle languageHandle;
};

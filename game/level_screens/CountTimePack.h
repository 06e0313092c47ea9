#pragma once
// The HUD's timer widget: the time text, the red warning of the last ten seconds and the green or red fill.
// A component of the HUD; lives with the level scene.
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

class CountTimePack final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> redBg;
    engine::Ref<engine::GameObject> bgAlmostOutOfTime;
    engine::Ref<engine::Text> txtTimer;
    bool isShowingWarning = false;
    engine::Ref<engine::UiImage> fillBar;
    std::shared_ptr<engine::Sprite> fillGreen;
    std::shared_ptr<engine::Sprite> fillRed;

    void ShowWarning();
    void ShowFillGreen();
    // Leaves the red backdrop and fill for the out-of-space offer.
    void HideWarning();
    void CancelWarning();
    void UpdateTimerUI(const std::string& timerText);
    std::string GetTimerText() const;

  protected:
    void Start() override;

  private:
    void SetFill(const std::shared_ptr<engine::Sprite>& sprite);
    std::string timerText;  // kept here as well, so a HUD without a text still answers GetTimerText
};

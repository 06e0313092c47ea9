#pragma once
// The app-wide notice popup: a title, a text and one close button over a dimmed background. Closing runs the
// stored action, then hides the popup without destroying it. Lives under the overlay (ZorvManager) for the
// whole run.
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Canvas;
class RectTransform;
class Text;
class UiImage;
}  // namespace engine

class ShopPopupNoti : public engine::Component {
  public:
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtContent;
    engine::Ref<engine::UiImage> background;    // the dimming behind the panel
    engine::Ref<engine::RectTransform> puMain;  // the panel
    engine::Ref<engine::Canvas> canvas;         // the popup's own canvas
    std::function<void()> onClose;              // kept until the next show replaces it

    // Sets the texts and the close action and plays the show animation; the object must be active.
    void ShowPopup(const std::string& title, const std::string& content, std::function<void()> onClose);
    // The close button: the action, then the close animation; ignored while a close is running.
    void ClosePopup();
    bool IsClosing() const { return closing; }

  protected:
    void OnEnable() override;

  private:
    bool closing = false;
    bool sortingSet = false;
};

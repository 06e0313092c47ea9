#pragma once
// Builds the header bar (coin widget, lives widget, avatar, settings button, coin flight) at the top of a
// canvas laid out at 1080x1920, wired to its components. Main thread only, with an active scene.
namespace engine {
class Transform;
}

class HeaderUIManager;

class HeaderBar {
  public:
    static HeaderUIManager& Build(engine::Transform& canvas);
    // A screen-space canvas of its own with the header on it, for scenes that have no canvas for it.
    static HeaderUIManager& BuildOnOwnCanvas();
};

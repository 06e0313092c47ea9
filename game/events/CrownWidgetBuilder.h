#pragma once
// Builds the crown challenge's widget of the home screen: a card with the session's crown, the progress
// bar and text, the next step's reward and the countdown, over a locked look with the unlock level. A tap
// opens the introduction or the crown road map. Static.
namespace engine {
class Transform;
}
class MenuCrownChallenge;

class CrownWidgetBuilder {
  public:
    // Under a home canvas; the widget's object is named "CrownChallenge".
    static MenuCrownChallenge& Build(engine::Transform& parent);
};

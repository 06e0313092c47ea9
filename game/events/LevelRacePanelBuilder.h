#pragma once
// Builds the level race's panel and its home button on the home screen: five rows of road with a car,
// an avatar, a name and the progress, the countdown, the intro text and the buttons. The panel starts
// hidden. Static.
namespace engine {
class Transform;
}
class LevelRaceManager;

class LevelRacePanelBuilder {
  public:
    // The button on the home page, the panel over the whole home screen.
    static LevelRaceManager& Build(engine::Transform& homePage, engine::Transform& screen);
};

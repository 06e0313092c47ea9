#pragma once
// The home page's offer buttons: the daily check-in, the starter pack and the two ad-removal offers, each
// a tile with its picture and caption that opens its popup through the home screen. Which of them shows is
// the home flow's to say. Main thread only, with an active scene.
namespace engine {
class Transform;
}
class MenuController;

class HomeOfferButtons {
  public:
    static void Build(engine::Transform& homePage, MenuController& menu);
};

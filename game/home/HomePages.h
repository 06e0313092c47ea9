#pragma once
// Builds the home scene's pager (the stories, home and shop pages side by side) and the bottom bar under
// it on a canvas laid out at 1080x1920, wired to HolderPageController and SelectHolder. Main thread only,
// with an active scene.
namespace engine {
class Transform;
}

class HomePages {
  public:
    // The home page, for the road map and the chapter scene.
    static engine::Transform& Build(engine::Transform& canvas);
};

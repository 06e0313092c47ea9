#pragma once
// Runs every enabled layout group and content size fitter once per canvas update: sizes from the deepest
// objects up (a group's size is its children's), then placement from the top down. O(children of layout
// groups); nothing is written that does not change. Static; main thread only.
namespace engine {

class LayoutRebuilder {
  public:
    static void RebuildAll();
};

}  // namespace engine

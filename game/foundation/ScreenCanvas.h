#pragma once
// A UI root laid out on the 1080x1920 reference screen (width and height matched equally), drawn over the
// scene on its sorting layer.
#include <string>

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace screen_canvas {

// takesPointer: whether its graphics can be tapped.
engine::Canvas& Make(engine::GameObject& root, const std::string& sortingLayer, int sortingOrder = 0,
                     bool takesPointer = true);

}  // namespace screen_canvas

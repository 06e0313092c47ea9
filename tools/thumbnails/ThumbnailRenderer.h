#pragma once
// Renders object templates to square pictures with a transparent background: the template alone, seen from
// above and in front in a three-quarter view, lit by the game's warm key light, framed to fill the picture.
// Owns a small window with the GL renderer, a frame loop and a scene; one at a time, main thread only.
#include <memory>
#include <string>

#include "engine/assets/AssetBytes.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameLoop.h"
#include "engine/render/Image.h"
#include "engine/scene/SceneManager.h"

namespace engine {
class Camera;
class GlRenderer;
class Window;
}  // namespace engine

class ThumbnailRenderer {
  public:
    // Null with error when no window or GL context can be had (no display).
    static std::unique_ptr<ThumbnailRenderer> Create(int size, std::string& error);
    ~ThumbnailRenderer();

    // The template file's picture, size x size, straight (not premultiplied) alpha. Throws what the template
    // decoder throws.
    engine::Image Render(const engine::AssetBytes& prefab);

  private:
    explicit ThumbnailRenderer(int size);

    int size;
    engine::ManualClock clock{1.0 / 60.0};
    engine::FrameLoop loop{clock};
    engine::SceneManager scenes{loop};
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
    engine::Camera* camera = nullptr;
};

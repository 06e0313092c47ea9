#pragma once
// Loads one picture by address when the scene starts and puts it on its sprite renderers (the earned look
// and its locked silhouette share it). Gives the picture back with itself. A component of a chapter scene.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/task/Task.h"

class StoryObjectPicture : public engine::Component {
  public:
    std::string address;
    float worldWidth = 1.3f;  // the picture's width in world units, whatever its pixel size
    std::vector<engine::Ref<engine::SpriteRenderer>> renderers;

    bool IsLoaded() const { return picture != nullptr; }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Task<void> Load();
    std::shared_ptr<engine::Sprite> picture;
};

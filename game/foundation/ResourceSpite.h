#pragma once
// The run's registry of named sprites (the player avatars "avatar_1" to "avatar_17"), shared by the header,
// the profile and the level race's opponents. A component on an object kept across scene loads; the first
// to wake is the instance. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class ResourceSpite final : public engine::Component {
  public:
    static inline engine::Ref<ResourceSpite> instances;

    struct Named {
        std::string name;
        std::shared_ptr<engine::Sprite> sprite;
    };
    std::vector<Named> spites;
    std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> SpriteList;

    // Null when no sprite has that name.
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& key) const;

    // The avatar sprite of an avatar id ("1" to "17"); null for an unknown id.
    static std::shared_ptr<engine::Sprite> Avatar(const std::string& id);

  protected:
    void Awake() override;
    void Start() override;
};

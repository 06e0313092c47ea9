#pragma once
// A named set of root objects. The SceneManager owns its scenes; a scene owns its roots.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
  public:
    explicit Scene(std::string name) : name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return name; }
    // False while its builder runs: objects it creates wake only once the whole scene exists.
    bool IsLoaded() const { return loaded; }
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots; }

  private:
    friend class SceneManager;
    friend class Transform;
    std::string name;
    std::vector<std::unique_ptr<GameObject>> roots;
    bool loaded = false;
};

}  // namespace engine

/*
 * Defines the Scene destructor where GameObject is complete, since destroying roots deletes them.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"

namespace engine {

Scene::~Scene() = default;

}  // namespace engine

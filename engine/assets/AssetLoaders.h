#pragma once
// Turns a catalogue file's bytes into an asset of one C++ type. Modules register the loader of each type
// they own at start (render: sprites and textures, audio: clips, text: fonts, video: clips, scene: prefab
// files as a detached GameObject template); text (std::string), bytes (std::vector<std::uint8_t>) and JSON
// (nlohmann::json) are built in. Process-wide; main thread only.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "engine/assets/AssetBytes.h"

namespace engine {

class AssetLoaders {
  public:
    // Returns the asset, or throws (std::exception) naming what is wrong; never returns null.
    template <typename T>
    using Loader = std::function<std::shared_ptr<T>(const AssetBytes&)>;

    // Registers the loader of T, replacing an earlier one.
    template <typename T>
    static void Register(Loader<T> loader) {
        RegisterErased(typeid(T),
                       [loader = std::move(loader)](const AssetBytes& bytes) -> std::shared_ptr<void> {
                           return loader(bytes);
                       });
    }
    template <typename T>
    static bool IsRegistered() {
        return IsRegistered(typeid(T));
    }
    static bool IsRegistered(std::type_index type);

    // Runs the loader of `type`. Throws AssetException naming the address when no loader is registered or
    // the loader returns null; the loader's own exceptions pass through.
    static std::shared_ptr<void> Load(std::type_index type, const AssetBytes& bytes);
    template <typename T>
    static std::shared_ptr<T> Load(const AssetBytes& bytes) {
        return std::static_pointer_cast<T>(Load(typeid(T), bytes));
    }

    // A readable name of a type for messages ("engine::Sprite").
    static std::string TypeName(std::type_index type);

  private:
    using ErasedLoader = std::function<std::shared_ptr<void>(const AssetBytes&)>;
    static void RegisterErased(std::type_index type, ErasedLoader loader);
};

}  // namespace engine

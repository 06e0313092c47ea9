#pragma once
// Maps addresses to files under the asset root or to registered prefab builders, and built-in resource
// paths to files under <root>/Resources. Built once at start by Scan; owned by the AssetSystem. Main thread.
//
// Addresses: a file <root>/<rel> outside <root>/Resources has the address "Assets/<rel>", with forward
// slashes, extension and case as on disk: "Assets/ZorvResources/Levels/Normal/Level 1.asset" is
// <root>/ZorvResources/Levels/Normal/Level 1.asset. Resources have no address.
// Built-in resources: a file <root>/Resources/<rel>.<ext> has the path "<rel>" without its extension, as
// "Fonts/NotoSansSC-Bold SDF". Two files that differ only by extension make that path ambiguous; it is
// logged at scan and finds nothing.
// Lookups are exact matches against what Scan found; no caller's string ever becomes a file path.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class AssetCatalog {
  public:
    // Builds a fresh detached hierarchy (GameObject::NewDetached) on each call.
    using PrefabBuilder = std::function<std::unique_ptr<GameObject>()>;

    struct Entry {
        std::string address;
        std::filesystem::path file;  // empty for a builder
        PrefabBuilder builder;       // empty for a file
        bool IsBuilder() const { return static_cast<bool>(builder); }
    };

    struct Resource {
        std::string path;  // "Fonts/NotoSansSC-Bold SDF"
        std::filesystem::path file;
    };

    // --- building
    // The project's assets/ folder; the app's --assets option overrides it.
    static std::filesystem::path DefaultRoot();
    // Replaces every file entry and resource with what lies under root now; builders stay. A root that is
    // not a folder logs and leaves the catalogue without files. Returns the number of addressable files.
    std::size_t Scan(const std::filesystem::path& root);
    const std::filesystem::path& GetRoot() const { return root; }
    // Registers (or replaces, with a log line) the builder of an address. A malformed address logs and
    // registers nothing. A builder shadows a file of the same address.
    bool RegisterPrefab(const std::string& address, PrefabBuilder builder);

    // --- addresses
    // The entry of exactly this address. Throws AssetException naming it when refused or unknown.
    const Entry& Resolve(std::string_view address) const;
    // The same without throwing: null when refused or unknown.
    const Entry* Find(std::string_view address) const;
    // Why this string can never be an address or resource path ("..", backslash, leading "/", empty);
    // empty when its form is fine.
    static std::string FormError(std::string_view address);
    std::size_t FileCount() const { return files.size(); }

    // --- built-in resources
    // Null when the path is malformed (logged), absent or ambiguous.
    const Resource* FindResource(std::string_view path) const;
    // Every resource under folder and its subfolders ("" for all), in path order.
    std::vector<const Resource*> ResourcesIn(std::string_view folder) const;

  private:
    std::filesystem::path root;
    std::map<std::string, Entry, std::less<>> files;
    std::map<std::string, Entry, std::less<>> builders;
    std::map<std::string, Resource, std::less<>> resources;
    std::map<std::string, std::vector<std::filesystem::path>, std::less<>> ambiguous;  // path -> its files
};

}  // namespace engine

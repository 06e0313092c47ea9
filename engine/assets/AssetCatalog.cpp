/*
 * Indexes the files under a root folder once and then answers lookups from maps alone. Scan sorts
 * each file into addressable files or built-in resources, while RegisterPrefab adds builders
 * beside them. FormError is the shared gate: the same check applies when names enter the maps and
 * when callers ask for them.
 */
#include "engine/assets/AssetCatalog.h"

#include <system_error>

#include "engine/assets/AssetException.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr std::string_view addressPrefix = "Assets/";
constexpr std::string_view resourceFolder = "Resources";

// The slash test keeps sibling names apart: "Fonts/A" is under "Fonts", but "FontsOld/A" is not,
// and neither is "Fonts" itself.
bool IsUnder(std::string_view rel, std::string_view folder) {
    return rel.size() > folder.size() && rel.substr(0, folder.size()) == folder && rel[folder.size()] == '/';
}

}  // namespace

std::filesystem::path AssetCatalog::DefaultRoot() {
    return ZORV_DEFAULT_ASSET_ROOT;
}

std::string AssetCatalog::FormError(std::string_view address) {
    if (address.empty()) return "it is empty";
    // Matches two dots anywhere, not just as a whole path part, so a file named "Level..1.asset"
    // is refused too.
    if (address.find("..") != std::string_view::npos) return "it holds \"..\"";
    if (address.find('\\') != std::string_view::npos) return "it holds a backslash";
    if (address.front() == '/') return "it starts with \"/\"";
    return {};
}

std::size_t AssetCatalog::Scan(const std::filesystem::path& newRoot) {
    namespace fs = std::filesystem;
    root = newRoot;
    // Cleared before the folder check, so a failed rescan leaves no entries of the previous root
    // behind.
    files.clear();
    resources.clear();
    ambiguous.clear();

    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        Log::Format("Asset catalogue: '{}' is not a folder; no asset files are available", root.string());
        return 0;
    }
    // Directory symlinks are not followed, so nothing outside the root is ever catalogued through one.
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // A file whose type can't be read is skipped without ending the scan: the loop's increment
        // resets ec before the condition looks at it.
        if (!it->is_regular_file(ec)) continue;
        const fs::path& file = it->path();
        std::string rel = file.lexically_relative(root).generic_string();
        // Only the Resources folder directly under the root counts; "UI/Resources/x.png" is an
        // ordinary file with an address.
        if (IsUnder(rel, resourceFolder)) {
            fs::path resRel = file.lexically_relative(root / resourceFolder);
            // Only the last extension goes: "Fonts/A.b.ttf" becomes "Fonts/A.b".
            std::string path = (resRel.parent_path() / resRel.stem()).generic_string();
            if (std::string why = FormError(path); !why.empty()) {
                Log::Format("Asset catalogue: skipped resource '{}': {}", file.string(), why);
                continue;
            }
            // The ambiguous list is asked first because a clash removes the path from resources.
            // With x.png, x.jpg and x.txt, the first is stored, the second moves both here, and
            // the third would otherwise look like a new, unique resource.
            if (auto amb = ambiguous.find(path); amb != ambiguous.end()) {
                amb->second.push_back(file);
            } else if (auto old = resources.find(path); old != resources.end()) {
                ambiguous[path] = {old->second.file, file};
                resources.erase(old);
            } else {
                resources.emplace(path, Resource{path, file});
            }
            continue;
        }
        std::string address = std::string(addressPrefix) + rel;
        if (std::string why = FormError(address); !why.empty()) {
            Log::Format("Asset catalogue: skipped '{}': {}", file.string(), why);
            continue;
        }
        files.emplace(address, Entry{address, file, {}});
    }
    // Entries found before the error stay usable.
    if (ec) Log::Format("Asset catalogue: scan of '{}' stopped early: {}", root.string(), ec.message());
    for (const auto& [path, list] : ambiguous)
        Log::Format("Asset catalogue: resource path '{}' names {} files; it loads none of them", path,
                    list.size());
    return files.size();
}

bool AssetCatalog::RegisterPrefab(const std::string& address, PrefabBuilder builder) {
    if (std::string why = FormError(address); !why.empty()) {
        Log::Format("Asset catalogue: prefab address '{}' refused: {}", address, why);
        return false;
    }
    if (!builder) {
        Log::Format("Asset catalogue: prefab '{}' registered without a builder; ignored", address);
        return false;
    }
    if (builders.contains(address))
        Log::Format("Asset catalogue: prefab '{}' registered again; the new builder wins", address);
    builders.insert_or_assign(address, Entry{address, {}, std::move(builder)});
    return true;
}

// Asking the builders first is what makes one shadow a file. The returned pointer leads into a
// map, so a file entry's pointer is dead after the next Scan.
const AssetCatalog::Entry* AssetCatalog::Find(std::string_view address) const {
    if (!FormError(address).empty()) return nullptr;
    if (auto it = builders.find(address); it != builders.end()) return &it->second;
    if (auto it = files.find(address); it != files.end()) return &it->second;
    return nullptr;
}

const AssetCatalog::Entry& AssetCatalog::Resolve(std::string_view address) const {
    // Checked here as well as in Find, so the exception can tell a malformed address from an
    // unknown one.
    if (std::string why = FormError(address); !why.empty())
        throw AssetException(fmt::format("address '{}' refused: {}", address, why));
    const Entry* entry = Find(address);
    if (!entry) throw AssetException(fmt::format("address '{}' is not in the asset catalogue", address));
    return *entry;
}

const AssetCatalog::Resource* AssetCatalog::FindResource(std::string_view path) const {
    if (std::string why = FormError(path); !why.empty()) {
        Log::Format("Built-in resource path '{}' refused: {}", path, why);
        return nullptr;
    }
    auto it = resources.find(path);
    return it == resources.end() ? nullptr : &it->second;
}

std::vector<const AssetCatalog::Resource*> AssetCatalog::ResourcesIn(std::string_view folder) const {
    std::vector<const Resource*> out;
    while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
    // Trailing slashes are gone by now, so "Fonts/" works like "Fonts", and "/" has become empty
    // and lists everything instead of being refused.
    if (!folder.empty()) {
        if (std::string why = FormError(folder); !why.empty()) {
            Log::Format("Built-in resource folder '{}' refused: {}", folder, why);
            return out;
        }
    }
    for (const auto& [path, res] : resources)
        if (folder.empty() || IsUnder(path, folder)) out.push_back(&res);
    return out;
}

}  // namespace engine

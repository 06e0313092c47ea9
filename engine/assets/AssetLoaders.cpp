/*
 * Keeps one table from C++ type to loader and runs the matching loader on a file's bytes. Loaders
 * are stored with their result erased to shared_ptr<void>, so the type used as the key is the only
 * thing that makes the cast back in the typed Load correct.
 */
#include "engine/assets/AssetLoaders.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetException.h"
#include "engine/assets/JsonAsset.h"

namespace engine {

namespace {

using ErasedLoader = std::function<std::shared_ptr<void>(const AssetBytes&)>;

// Without this, a leading UTF-8 byte order mark would end up as the first three bytes of the text
// asset.
std::string_view WithoutBom(std::string_view text) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    return text.substr(0, bom.size()) == bom ? text.substr(bom.size()) : text;
}

// A function-local static is built on the first call, so a registration that runs during static
// initialisation still finds the table, with the built-in loaders already in it. A later
// registration can replace those as well.
std::unordered_map<std::type_index, ErasedLoader>& Table() {
    static std::unordered_map<std::type_index, ErasedLoader> table = [] {
        std::unordered_map<std::type_index, ErasedLoader> t;
        t[typeid(std::string)] = [](const AssetBytes& b) -> std::shared_ptr<void> {
            return std::make_shared<std::string>(WithoutBom(b.Text()));
        };
        t[typeid(std::vector<std::uint8_t>)] = [](const AssetBytes& b) -> std::shared_ptr<void> {
            return std::make_shared<std::vector<std::uint8_t>>(b.data);
        };
        t[typeid(nlohmann::json)] = [](const AssetBytes& b) -> std::shared_ptr<void> {
            return std::make_shared<nlohmann::json>(JsonAsset::Parse(b.Text(), b.address));
        };
        return t;
    }();
    return table;
}

}  // namespace

void AssetLoaders::RegisterErased(std::type_index type, ErasedLoader loader) {
    Table()[type] = std::move(loader);
}

bool AssetLoaders::IsRegistered(std::type_index type) {
    return Table().contains(type);
}

std::shared_ptr<void> AssetLoaders::Load(std::type_index type, const AssetBytes& bytes) {
    auto it = Table().find(type);
    if (it == Table().end())
        throw AssetException(fmt::format("'{}' cannot load as {}: no loader is registered for that type",
                                         bytes.address, TypeName(type)));
    // The caller may cast the result without a null test, because an empty result ends in an
    // exception below.
    std::shared_ptr<void> asset = it->second(bytes);
    if (!asset)
        throw AssetException(
            fmt::format("'{}': the {} loader returned nothing", bytes.address, TypeName(type)));
    return asset;
}

std::string AssetLoaders::TypeName(std::type_index type) {
    if (type == typeid(std::string)) return "std::string";  // the demangled name spells out the allocator
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    // The demangler allocates its result with malloc, so it is freed here after the copy; on
    // failure it is null, which free accepts.
    std::free(name);
    return out;
}

}  // namespace engine

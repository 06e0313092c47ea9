#pragma once
// Parsing JSON documents and reading records from them, with errors that name the document. Stateless.
//
// Record authors: give every field its default in the struct and declare it beside the struct with
//     NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(BoostData, name, count, price)
// A key missing from the document keeps the struct's default; a key of the wrong type, or a document
// that is not an object, fails the read. Nested records and std::vector fields of records work the same
// way. A hand-written from_json keeps the same rule by reading each key as j.value("key", defaults.key).
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetException.h"
#include "engine/assets/AssetLoaders.h"

namespace engine {

class JsonAsset {
  public:
    // Parses UTF-8 JSON text (a leading byte-order mark is skipped). Throws AssetException
    // "'<what>' is not valid JSON at byte <n>: <reason>" when it does not parse.
    static nlohmann::json Parse(std::string_view text, std::string_view what);

    // Reads a T through its from_json. Throws AssetException "'<what>' does not fit <T>: <reason>".
    template <typename T>
    static T ToRecord(const nlohmann::json& json, std::string_view what) {
        try {
            return json.get<T>();
        } catch (const nlohmann::json::exception& e) {
            throw AssetException(RecordError(what, AssetLoaders::TypeName(typeid(T)), e.what()));
        }
    }

  private:
    static std::string RecordError(std::string_view what, const std::string& type, std::string_view reason);
};

}  // namespace engine

/*
 * Rethrows nlohmann's parse_error as an AssetException carrying the document's name, and builds
 * the message ToRecord throws when a document does not fit its record type.
 */
#include "engine/assets/JsonAsset.h"

#include <fmt/format.h>

namespace engine {

nlohmann::json JsonAsset::Parse(std::string_view text, std::string_view what) {
    try {
        // The last two arguments keep exceptions on and refuse comments in the text.
        return nlohmann::json::parse(text.begin(), text.end(), nullptr, true, false);
    } catch (const nlohmann::json::parse_error& e) {
        throw AssetException(fmt::format("'{}' is not valid JSON at byte {}: {}", what, e.byte, e.what()));
    }
}

std::string JsonAsset::RecordError(std::string_view what, const std::string& type, std::string_view reason) {
    return fmt::format("'{}' does not fit {}: {}", what, type, reason);
}

}  // namespace engine

/*
 * Decodes a level asset's bytes into a LevelEditor record and refuses one that would overfill the
 * board. RegisterLoader hands Decode to the asset loaders; Decode parses the JSON, has
 * CheckBoardCounts look over the raw tree and builds the record last. No state is kept between
 * calls, and a refusal leaves as an exception, not as a null record.
 */
#include "game/foundation/LevelEditor.h"

#include <fmt/format.h>

#include <cstdint>

#include "engine/assets/AssetException.h"
#include "engine/assets/AssetLoaders.h"
#include "engine/assets/JsonAsset.h"
#include "game/foundation/TGlobal.h"

namespace {

// Read from the JSON itself, before the record: its int fields would cut 99999999999 down to something
// that looks fine. What is malformed otherwise is left to the record read, which names it.
void CheckBoardCounts(const nlohmann::json& json, const std::string& address) {
    constexpr int max = LevelEditor::MaxBoardObjects;
    if (!json.is_object()) return;
    std::int64_t total = 0;
    for (const char* list : {"targetObject", "trashObjects", "specialObjects"}) {
        auto entries = json.find(list);
        if (entries == json.end() || !entries->is_array()) continue;
        const bool rounded = std::string_view(list) != "specialObjects";
        for (const nlohmann::json& entry : *entries) {
            if (!entry.is_object()) continue;
            auto count = entry.find("count");
            if (count == entry.end() || !count->is_number()) continue;
            auto iconField = entry.find("icon");
            const std::string icon =
                iconField != entry.end() && iconField->is_string() ? iconField->get<std::string>() : "";
            const double asked = count->get<double>();
            // Tested before the skips below, so even an entry without an icon is refused at 601.
            if (asked > max)
                throw engine::AssetException(
                    fmt::format("'{}' asks for {} '{}' objects in {}; a board holds {} at most", address,
                                count->dump(), icon, list, max));
            // A special object without an icon is not skipped and still counts towards the total.
            if (asked < 0 || (rounded && icon.empty())) continue;  // spawns nothing
            // The count lies in 0..600 by now and fits an int; a fraction is cut, 7.9 to 7.
            const int n = count->get<int>();
            total += rounded ? TGlobal::GetNextMultipleOfThree(n) : n;
        }
    }
    // Entries that pass singly can fail together: special objects of 400 and 201 make 601.
    if (total > max)
        throw engine::AssetException(
            fmt::format("'{}' asks for {} objects in all; a board holds {} at most", address, total, max));
}

}  // namespace

void LevelEditor::RegisterLoader() {
    engine::AssetLoaders::Register<LevelEditor>(&LevelEditor::Decode);
}

std::shared_ptr<LevelEditor> LevelEditor::Decode(const engine::AssetBytes& bytes) {
    nlohmann::json json = engine::JsonAsset::Parse(bytes.Text(), bytes.address);
    CheckBoardCounts(json, bytes.address);
    return std::make_shared<LevelEditor>(engine::JsonAsset::ToRecord<LevelEditor>(json, bytes.address));
}

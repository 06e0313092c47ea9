/*
 * Writes and looks up entries in one ordered map, where a later write to the same slot and name
 * replaces the earlier.
 */
#include "engine/skeleton/Skin.h"

namespace engine {

void Skin::SetAttachment(int slot, std::string attachmentName, const RegionAttachment* attachment) {
    entries.insert_or_assign({slot, std::move(attachmentName)}, attachment);
}

const RegionAttachment* Skin::GetAttachment(int slot, std::string_view attachmentName) const {
    auto it = entries.find(KeyView{slot, attachmentName});
    // A stored null pointer reads the same as a missing entry.
    return it == entries.end() ? nullptr : it->second;
}

void Skin::AddSkin(const Skin& other) {
    for (const auto& [key, attachment] : other.entries) entries.insert_or_assign(key, attachment);
}

}  // namespace engine

#pragma once
// A named set of attachments, each keyed by slot and attachment name. Skins combine: AddSkin copies
// another's entries over this one's, so an outfit made of several skins shows the union of their parts.
// A value type; the attachments it points at belong to the SkeletonData.
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

struct RegionAttachment;

class Skin {
  public:
    explicit Skin(std::string skinName = {}) : name(std::move(skinName)) {}

    const std::string& GetName() const { return name; }
    void SetAttachment(int slot, std::string attachmentName, const RegionAttachment* attachment);
    // Null when the skin has no such entry. O(log n).
    const RegionAttachment* GetAttachment(int slot, std::string_view attachmentName) const;
    // Every entry of other, replacing this skin's entries with the same key.
    void AddSkin(const Skin& other);
    std::size_t Size() const { return entries.size(); }

  private:
    struct KeyView {
        int slot;
        std::string_view name;
    };
    // Orders keys by slot, then name; transparent so lookups need no string copy.
    struct KeyLess {
        using is_transparent = void;
        static KeyView View(const std::pair<int, std::string>& k) { return {k.first, k.second}; }
        static KeyView View(const KeyView& k) { return k; }
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            KeyView x = View(a), y = View(b);
            return x.slot != y.slot ? x.slot < y.slot : x.name < y.name;
        }
    };
    std::string name;
    std::map<std::pair<int, std::string>, const RegionAttachment*, KeyLess> entries;
};

}  // namespace engine

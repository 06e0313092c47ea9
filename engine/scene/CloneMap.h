#pragma once
// Pairs each object of an original hierarchy with its clone while Instantiate runs, so components can point
// their Refs at the copies. Lives only for the duration of one Instantiate.
#include <unordered_map>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace engine {

class CloneMap {
  public:
    void Add(const Object& original, Object& clone) { map[Key(original.GetInstanceId())] = &clone; }

    // Replaces ref with the clone of its target when the target was part of the cloned hierarchy.
    template <typename T>
    void Remap(Ref<T>& ref) const {
        auto it = map.find(Key(ref.Id()));
        if (it != map.end()) ref = Ref<T>(static_cast<T*>(it->second));
    }

  private:
    static unsigned long long Key(ObjectId id) {
        return (static_cast<unsigned long long>(id.index) << 32) | id.generation;
    }
    std::unordered_map<unsigned long long, Object*> map;
};

}  // namespace engine

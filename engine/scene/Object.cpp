/*
 * Gives objects an id made of a slot index and a generation, kept in one function-local static
 * table. Construction takes a slot, and destruction hands it back with the generation raised, so
 * Resolve tells a current id from a stale one by comparing two numbers. Freed slots are reused
 * before the table grows.
 */
#include "engine/scene/Object.h"

#include <cassert>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Ref.h"

namespace engine {

namespace {

// Slot 0 stays unused so a zero id is always empty.
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct ObjectTable {
    std::vector<Slot> slots{Slot{}};
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;

    ObjectId Add(Object* o) {
        std::uint32_t index;
        if (!freeSlots.empty()) {
            index = freeSlots.back();
            freeSlots.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.push_back({});
        }
        slots[index].object = o;
        ++live;
        return {index, slots[index].generation};
    }

    void Remove(ObjectId id) {
        assert(id.index < slots.size() && slots[id.index].generation == id.generation);
        slots[id.index].object = nullptr;
        // The generation moves on, so every Ref to the old object reads empty.
        ++slots[id.index].generation;
        freeSlots.push_back(id.index);
        --live;
    }
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

Object::Object() : id(Table().Add(this)) {}

Object::Object(const Object&) : id(Table().Add(this)) {}

Object::~Object() {
    // Base destructors run last, so a Ref to this object still resolves while the derived
    // destructors execute.
    Table().Remove(id);
}

Object* Object::Resolve(ObjectId id) {
    ObjectTable& t = Table();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    // An id {3, 1} matches while slot 3 is at generation 1. Once Remove raises it to 2, that id
    // yields null even if a new object has taken the slot.
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

std::size_t Object::LiveCount() {
    return Table().live;
}

void detail::FailEmptyRefDereference(ObjectId id) {
    Log::Format("Ref: dereferenced an empty handle (slot {}, generation {}); test it or use Get() first",
                id.index, id.generation);
    std::abort();
}

}  // namespace engine

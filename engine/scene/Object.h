#pragma once
// Base of everything a Ref can name: game objects and components. Registers itself in the object table on
// construction and leaves it on destruction, so a Ref to it reads empty from then on. Main thread only.
#include <cstdint>

namespace engine {

// A slot in the object table plus the slot's generation when the object took it; zero is empty.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    bool operator==(const ObjectId&) const = default;
};

class Object {
  public:
    Object();
    // A copy is a new object with its own id (Instantiate clones through this).
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    ObjectId GetInstanceId() const { return id; }

    // The live object in this slot, or null once it is gone. O(1).
    static Object* Resolve(ObjectId id);
    // Number of live objects; for leak checks in tests.
    static std::size_t LiveCount();

  private:
    ObjectId id;
};

}  // namespace engine

#pragma once
// A weak, generation-checked handle to an Object: it reads as empty once the object is destroyed, so a stored
// reference never dangles. Every static Instance and every stored reference to a scene object is a Ref.
#include <cstddef>
#include <type_traits>

#include "engine/scene/Object.h"

namespace engine {

namespace detail {
// Logs which handle was empty and aborts: a reference cannot be made safe, and crashing here names the
// fault where a null dereference later would not.
[[noreturn]] void FailEmptyRefDereference(ObjectId id);
}  // namespace detail

template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id(object ? static_cast<const Object*>(object)->GetInstanceId() : ObjectId{}) {}
    Ref(T& object) : id(static_cast<const Object&>(object).GetInstanceId()) {}
    template <typename U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The object, or null once it is destroyed. O(1).
    T* Get() const {
        Object* o = Object::Resolve(id);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    // Only on a live object; an empty or dead handle aborts with a log line (check with bool or Get first).
    T& operator*() const {
        T* object = Get();
        if (!object) detail::FailEmptyRefDereference(id);
        return *object;
    }
    explicit operator bool() const { return Get() != nullptr; }

    // A Ref of a derived type when the object is one, else empty.
    template <typename U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    ObjectId Id() const { return id; }
    void Reset() { id = {}; }

    // Two Refs are equal when they name the same live object, or are both empty or dead.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

  private:
    ObjectId id;
};

}  // namespace engine

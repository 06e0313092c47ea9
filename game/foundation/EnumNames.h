#pragma once
// Names of enumeration members, for the enumerations whose names are data (reward types, clip names).
// An enumeration opts in with a constexpr `EnumMembers(E)` found by argument-dependent lookup that returns
// an array of EnumMember<E> in declaration order.
#include <string_view>

template <typename E>
struct EnumMember {
    std::string_view name;
    E value;
};

// The member name of a value; empty when the value has none.
template <typename E>
constexpr std::string_view EnumName(E value) {
    for (const auto& m : EnumMembers(E{}))
        if (m.value == value) return m.name;
    return {};
}

#pragma once
// The level background of the current chapter; the value name is the background's file name.
#include <string_view>

enum class BGType { Grass = 0, Leather = 1, Wooden = 2, Other = 3 };

constexpr std::string_view BGTypeName(BGType t) {
    switch (t) {
        case BGType::Grass:
            return "Grass";
        case BGType::Leather:
            return "Leather";
        case BGType::Wooden:
            return "Wooden";
        case BGType::Other:
            return "Other";
    }
    return "Grass";
}

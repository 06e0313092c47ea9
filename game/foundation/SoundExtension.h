#pragma once
// The file extension of an effect clip; the member name is the extension.
#include <array>

#include "game/foundation/EnumNames.h"

enum class SoundExtension { mp3 = 0, wav = 1 };

constexpr std::array<EnumMember<SoundExtension>, 2> EnumMembers(SoundExtension) {
    return {{{"mp3", SoundExtension::mp3}, {"wav", SoundExtension::wav}}};
}

#pragma once
// Every sound file the game loads, where it lives under Sounds/ and the recipe that makes it.
// Paths follow the game's addresses: "BGM/<name>.mp3" and "SFX/<name>.<extension>".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sounds/Track.h"

namespace sounds {

struct SoundEntry {
    const char* folder;     // "BGM" or "SFX"
    const char* name;       // the file name the game asks for, exactly
    const char* extension;  // "mp3" or "wav"
    Track (*recipe)();

    std::string RelativePath() const { return std::string(folder) + "/" + name + "." + extension; }
};

class SoundCatalog {
  public:
    static const std::vector<SoundEntry>& All();
    // By relative path ("SFX/sfx_click.mp3"); null when no sound has that path.
    static const SoundEntry* Find(std::string_view relativePath);
    // Synthesises and encodes one sound: the file's exact bytes.
    static std::vector<std::uint8_t> Render(const SoundEntry& entry);
};

}  // namespace sounds

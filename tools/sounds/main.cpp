// Writes the game's sounds under a Sounds/ folder: zorv_sound_generator <Sounds folder> [relative path...]
// With no paths it writes every sound. Same bytes on every run.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "tools/sounds/SoundCatalog.h"

namespace {

// Creates the missing folders first, because ofstream does not make them, and replaces a file that
// is already there. A failed open leaves the stream in a failed state and turns the write into
// nothing, so the one test after the write covers both cases.
bool Write(const std::filesystem::path& root, const sounds::SoundEntry& entry) {
    const std::filesystem::path file = root / entry.RelativePath();
    std::filesystem::create_directories(file.parent_path());
    const std::vector<std::uint8_t> bytes = sounds::SoundCatalog::Render(entry);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
        return false;
    }
    std::printf("%s %zu bytes\n", entry.RelativePath().c_str(), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <Sounds folder> [BGM/bgm_home.mp3 SFX/sfx_click.mp3 ...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    try {
        bool ok = true;
        if (argc == 2) {
            // Write stands left of && so that it still runs after an earlier failure; ok only
            // remembers that something went wrong.
            for (const sounds::SoundEntry& entry : sounds::SoundCatalog::All()) ok = Write(root, entry) && ok;
        }
        for (int i = 2; i < argc; ++i) {
            const sounds::SoundEntry* entry = sounds::SoundCatalog::Find(argv[i]);
            if (!entry) {
                std::fprintf(stderr, "no sound at %s\n", argv[i]);
                ok = false;
                continue;
            }
            ok = Write(root, *entry) && ok;
        }
        // Exit codes: 0 when everything asked for was written, 1 for a failed write, an unknown
        // path or an exception, 2 for missing arguments. An exception ends the run at once, while
        // the other failures let the remaining sounds go on.
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sound generator: %s\n", e.what());
        return 1;
    }
}

#pragma once
// A chapter's intro video painted from its chapter scene's layout, the same one the game builds the scene
// from: the sky and the ground, drifting clouds and a sun, and the scene's story objects (the items' rendered
// thumbnails on their spots) waking one after another from their locked silhouettes into colour, under a
// slow zoom out. Deterministic: the same layout and thumbnails give the same frames.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/videos/VideoEncoder.h"

class ChapterClip {
  public:
    // The chapter videos' format: portrait 3:4 like the picture the game shows them in, 4 s at 30 fps.
    static constexpr ClipFormat Format{.width = 240, .height = 320, .fps = 30, .frames = 120};

    // layout: a chapter scene layout (Resources/Stories/Scenes/*.json); thumbs: the folder of the items'
    // PNG thumbnails. Throws std::runtime_error naming a thumbnail that cannot be read.
    ChapterClip(const nlohmann::json& layout, const std::string& thumbs);
    ~ChapterClip();
    ChapterClip(const ChapterClip&) = delete;
    ChapterClip& operator=(const ChapterClip&) = delete;

    // rgba: width * height * 4, top row first.
    void Paint(int index, std::vector<std::uint8_t>& rgba) const;

    // Writes out/Videos/<id>.mp4 for every chapter under assets whose intro or outro is a video kind, and
    // names them in written. False with error set on the first chapter that fails.
    static bool WriteAll(const std::filesystem::path& assets, const std::filesystem::path& out,
                         std::vector<std::string>& written, std::string& error);

  private:
    struct Item {
        float x = 0, y = 0;  // world units, the spot's centre
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
    };
    float sky[3]{}, ground[3]{};
    std::vector<Item> items;
};

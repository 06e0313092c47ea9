#pragma once
// Paints the chapter cards' pictures from a chapter scene layout and the items' thumbnails: the scene's sky
// and ground with each quest's item on its spot, as dark silhouettes for the chapter still to play and in
// colour for the finished one ("_end"). JPEG bytes, the same for the same inputs.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class ChapterThumbnails {
  public:
    static constexpr int Size = 340;  // pixels, the card's picture

    // layout: StoryGenerator::Scene; thumbs: the folder of the items' PNG thumbnails. Throws
    // std::runtime_error when a thumbnail cannot be read.
    static std::vector<unsigned char> Paint(const nlohmann::ordered_json& layout, const std::string& thumbs,
                                            bool finished);
    // "thumb_chapter_<id>.jpg" or "thumb_chapter_<id>_end.jpg"
    static std::string FileName(const std::string& id, bool finished);
};

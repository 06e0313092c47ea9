/*
 * Composes one square picture in a float RGB buffer and encodes it as JPEG in memory. The buffer
 * is filled with sky and ground, then each object of the layout is loaded, scaled to a fixed
 * square and blended over what is already there, so later objects cover earlier ones. Colours stay
 * in 0..1 floats until the end, when they are rounded to bytes once. The finished flag changes
 * only the items' colour and opacity, and the file name's ending.
 */
#include "tools/story/ChapterThumbnails.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The scene's world units around its spots (x -2.3..2.3, y -0.6..4.0) onto the square picture.
constexpr float kLeft = -2.3f, kTop = 4.0f, kUnitsAcross = 4.6f;
// 340 / 4.6 gives about 73.9 pixels per world unit, used for both axes so that items keep their
// proportions to the scene.
constexpr float kPixelsPerUnit = ChapterThumbnails::Size / kUnitsAcross;
constexpr float kItemPixels = 1.0f * kPixelsPerUnit;  // as wide as the scene draws it
constexpr float kGroundFrom = 0.82f;                  // share of the height where the ground starts

struct Rgb {
    float r, g, b;
};

Rgb ColourOf(const nlohmann::ordered_json& c) {
    return {c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>()};
}

// Rounds before clamping: 0.5 gives 127.5 and so 128. The bounds are long because lround returns
// long and std::clamp needs one type.
unsigned char Byte(float v) {
    return static_cast<unsigned char>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
}

}  // namespace

std::string ChapterThumbnails::FileName(const std::string& id, bool finished) {
    return "thumb_chapter_" + id + (finished ? "_end.jpg" : ".jpg");
}

std::vector<unsigned char> ChapterThumbnails::Paint(const nlohmann::ordered_json& layout,
                                                    const std::string& thumbs, bool finished) {
    std::vector<float> rgb(static_cast<std::size_t>(Size * Size * 3));
    const Rgb sky = ColourOf(layout.at("sky")), ground = ColourOf(layout.at("ground"));
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            // 0.82 * 340 is 278.8, so rows 0 to 278 are sky and the ground starts at row 279.
            const Rgb c = y < kGroundFrom * Size ? sky : ground;
            float* p = &rgb[static_cast<std::size_t>((y * Size + x) * 3)];
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
        }
    for (const auto& spot : layout.at("objects")) {
        const std::string picture = spot.at("picture").get<std::string>();
        // Only the file name of the picture's address is kept. Without a slash find_last_of gives
        // npos, and npos + 1 wraps to 0, which keeps the whole name.
        const std::string file = thumbs + "/" + picture.substr(picture.find_last_of('/') + 1);
        int w = 0, h = 0, n = 0;
        // The 4 asks for RGBA whatever the file holds, so the four-byte steps and the alpha read
        // below hold for each picture.
        unsigned char* item = stbi_load(file.c_str(), &w, &h, &n, 4);
        if (!item) throw std::runtime_error("chapter thumbnails: cannot read " + file);
        // World y grows upwards and picture rows grow downwards, hence the subtraction from kTop.
        // A spot at (0, 3.3) lands near pixel (170, 52).
        const float cx = (spot.at("x").get<float>() - kLeft) * kPixelsPerUnit;
        const float cy = (kTop - spot.at("y").get<float>()) * kPixelsPerUnit;
        const int side = static_cast<int>(kItemPixels);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const int px = static_cast<int>(cx) - side / 2 + x, py = static_cast<int>(cy) - side / 2 + y;
                if (px < 0 || py < 0 || px >= Size || py >= Size) continue;
                // Nearest-pixel scaling. Multiplying before dividing keeps the fraction, and as x
                // stays below side the result stays below w. A picture that is not square is
                // stretched to one.
                const unsigned char* s = &item[((y * h / side) * w + (x * w / side)) * 4];
                // The silhouette is the scene's locked look: the item darkened, 70 % opaque.
                const float a = s[3] / 255.0f * (finished ? 1.0f : 0.7f);
                const Rgb c = finished
                                  ? Rgb{s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f}
                                  : Rgb{0.1f * s[0] / 255.0f, 0.1f * s[1] / 255.0f, 0.2f * s[2] / 255.0f};
                float* p = &rgb[static_cast<std::size_t>((py * Size + px) * 3)];
                p[0] = p[0] * (1 - a) + c.r * a, p[1] = p[1] * (1 - a) + c.g * a,
                p[2] = p[2] * (1 - a) + c.b * a;
            }
        stbi_image_free(item);
    }
    std::vector<unsigned char> bytes(rgb.size());
    std::transform(rgb.begin(), rgb.end(), bytes.begin(), Byte);
    std::vector<unsigned char> jpeg;
    // The encoder hands over its output in pieces, so the callback appends each one to the vector
    // passed as its context.
    stbi_write_jpg_to_func(
        [](void* out, void* data, int size) {
            auto* v = static_cast<std::vector<unsigned char>*>(out);
            v->insert(v->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
        },
        &jpeg, Size, Size, 3, bytes.data(), 88);
    return jpeg;
}

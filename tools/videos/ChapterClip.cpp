/*
 * Turns chapter scene layouts into short MP4 clips. WriteAll maps the layouts by id, walks the
 * chapters in sorted order, builds a ChapterClip for each one that plays a video and hands its
 * Paint to VideoEncoder::Write as the frame source. The constructor loads colours and pictures
 * once; Paint then derives a frame from its index alone, mixing in floats before rounding to
 * bytes. Exceptions raised on the way and a false from the encoder both end the run with error
 * set.
 */
#include "tools/videos/ChapterClip.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <stdexcept>

namespace {

constexpr int W = ChapterClip::Format.width, H = ChapterClip::Format.height;
// The scene's spots lie in x -2.3..2.3 and y -0.6..4.0 (world units); the frame shows 4.8 units across,
// centred on them, and the ground starts below y 0.2 as in the scene.
constexpr float kUnitsAcross = 4.8f, kCentreY = 1.7f, kGroundY = 0.2f;
constexpr float kItemUnits = 1.0f;  // as wide as the scene draws an item
constexpr float kSeconds = static_cast<float>(ChapterClip::Format.frames) / ChapterClip::Format.fps;
// kWakeUntil limits when items start to wake, not when they finish: the last is done before 3.2 +
// 0.35 = 3.55 s, inside the 4 s clip.
constexpr float kWakeFrom = 0.5f, kWakeUntil = 3.2f, kWakeTime = 0.35f;  // seconds

struct Rgb {
    float r, g, b;
};

// Eases from 0 to 1, slow at both ends: 0.25 gives about 0.16. The clamp lets callers pass times
// before the start or after the end and get a steady 0 or 1.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

void Blend(float* p, const Rgb& c, float a) {
    p[0] += (c.r - p[0]) * a;
    p[1] += (c.g - p[1]) * a;
    p[2] += (c.b - p[2]) * a;
}

// The transition kinds that play the chapter's video file: the two videos and the help-her intro.
bool PlaysVideo(int kind) {
    return kind == 1 || kind == 2 || kind == 5;
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    // With exceptions off, bad JSON and a file that did not open both give a discarded value, so
    // one error naming the file covers them.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) throw std::runtime_error("chapter clip: cannot read " + file.string());
    return j;
}

}  // namespace

bool ChapterClip::WriteAll(const std::filesystem::path& assets, const std::filesystem::path& out,
                           std::vector<std::string>& written, std::string& error) {
    namespace fs = std::filesystem;
    try {
        std::map<std::string, nlohmann::json> layouts;  // by chapter id
        for (const auto& entry : fs::directory_iterator(assets / "Resources/Stories/Scenes")) {
            nlohmann::json layout = ReadJson(entry.path());
            const std::string id = layout.at("id").get<std::string>();
            layouts[id] = std::move(layout);
        }
        std::vector<fs::path> chapters;
        for (const auto& entry : fs::directory_iterator(assets / "Resources/Stories/Chapters"))
            chapters.push_back(entry.path());
        // Directory order is unspecified; sorting fixes the order of the work, of written and of
        // which failure comes first.
        std::sort(chapters.begin(), chapters.end());
        fs::create_directories(out / "Videos");
        for (const fs::path& file : chapters) {
            const nlohmann::json chapter = ReadJson(file).at("chapter");
            // A missing transition type counts as 0, which is no video kind, but a missing intro
            // object throws.
            if (!PlaysVideo(chapter.at("intro").value("chapterTransitionType", 0)) &&
                !PlaysVideo(chapter.at("outro").value("chapterTransitionType", 0)))
                continue;
            const std::string id = chapter.at("id").get<std::string>();
            const auto layout = layouts.find(id);
            if (layout == layouts.end())
                throw std::runtime_error("chapter clip: no scene layout for chapter " + id);
            const ChapterClip clip(layout->second, (assets / "ZorvResources/ObjectPrefabs/Thumb").string());
            const std::string path = (out / "Videos" / (id + ".mp4")).string();
            // Chapters finished before a failure stay listed in written.
            if (!VideoEncoder::Write(
                    path, Format, [&](int i, std::vector<std::uint8_t>& rgba) { clip.Paint(i, rgba); },
                    error))
                return false;
            written.push_back(path);
        }
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

ChapterClip::ChapterClip(const nlohmann::json& layout, const std::string& thumbs) {
    for (int i = 0; i < 3; ++i) {
        sky[i] = layout.at("sky").at(i).get<float>();
        ground[i] = layout.at("ground").at(i).get<float>();
    }
    // The list's order is both the waking order and the painting order, so later items cover
    // earlier ones.
    for (const auto& spot : layout.at("objects")) {
        const std::string picture = spot.at("picture").get<std::string>();
        // Keeps what follows the last slash: "a/b.png" gives "b.png". Without a slash, npos + 1
        // wraps to 0 and the whole name is used.
        const std::string file = thumbs + "/" + picture.substr(picture.find_last_of('/') + 1);
        int w = 0, h = 0, n = 0;
        // The 4 makes stb_image expand every picture to RGBA, which Paint's four-byte steps rely
        // on.
        unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
        if (!pixels) throw std::runtime_error("chapter clip: cannot read " + file);
        Item item{spot.at("x").get<float>(), spot.at("y").get<float>(), w, h, {}};
        item.rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
        stbi_image_free(pixels);
        items.push_back(std::move(item));
    }
}

ChapterClip::~ChapterClip() = default;

void ChapterClip::Paint(int index, std::vector<std::uint8_t>& rgba) const {
    const float t = static_cast<float>(index) / Format.fps;
    // A slow zoom out: 12 % closer at the start.
    const float zoom = 1.12f - 0.12f * Smooth(t / kSeconds);
    // 240 / 4.8 = 50 pixels a unit times the zoom: 56 in the first frame, about 50 in the last.
    // Positions and sizes below all derive from it, so the scene scales as one.
    const float pixelsPerUnit = W / kUnitsAcross * zoom;
    auto toScreenX = [&](float x) { return W * 0.5f + x * pixelsPerUnit; };
    // World y points up while rows count down, hence the minus. The ground's y 0.2 falls on row
    // 244 at the start and about 235 at the end.
    auto toScreenY = [&](float y) { return H * 0.5f - (y - kCentreY) * pixelsPerUnit; };

    std::vector<float> rgb(static_cast<std::size_t>(W) * H * 3);
    const float groundTop = toScreenY(kGroundY);
    const float sunX = toScreenX(1.6f), sunY = toScreenY(4.4f), sunR = 0.55f * pixelsPerUnit;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            float* p = &rgb[(static_cast<std::size_t>(y) * W + x) * 3];
            if (y >= groundTop) {
                const float shade = 1 - 0.12f * std::clamp((y - groundTop) / (H - groundTop + 1), 0.0f, 1.0f);
                for (int i = 0; i < 3; ++i) p[i] = ground[i] * shade;
                continue;
            }
            // Lighter towards the horizon.
            const float lift = 0.25f * std::clamp(y / std::max(groundTop, 1.0f), 0.0f, 1.0f);
            for (int i = 0; i < 3; ++i) p[i] = sky[i] + (1 - sky[i]) * lift;
            const float sun = std::hypot(x - sunX, y - sunY);
            Blend(p, {1.0f, 0.93f, 0.55f}, std::clamp(sunR - sun + 0.5f, 0.0f, 1.0f));
            // The halo starts at 35 % on the disc's rim and fades out at 2.2 radii; the last
            // factor keeps it off the disc itself.
            Blend(p, {1.0f, 0.97f, 0.8f},
                  0.35f * std::clamp(1 - (sun - sunR) / (sunR * 1.2f), 0.0f, 1.0f) *
                      (sun > sunR ? 1.0f : 0.0f));
            // Two clouds drifting right.
            for (int c = 0; c < 2; ++c) {
                const float cx = toScreenX(-2.8f + 1.9f * c + 0.35f * t), cy = toScreenY(4.9f - 0.9f * c);
                const float dx = (x - cx) / (0.7f * pixelsPerUnit), dy = (y - cy) / (0.22f * pixelsPerUnit);
                // d is 1 on the ellipse's edge. The cloud is at full strength up to d = 2/3 and
                // fades from there to the edge.
                const float d = dx * dx + dy * dy;
                Blend(p, {1, 1, 1}, 0.85f * std::clamp((1 - d) * 3, 0.0f, 1.0f));
            }
        }

    // Spreads the starts evenly: three items give 2.7 / 3 = 0.9, so they start at 0.5, 1.4 and 2.3
    // s.
    const float step = items.empty() ? 0 : (kWakeUntil - kWakeFrom) / items.size();
    for (std::size_t n = 0; n < items.size(); ++n) {
        const Item& item = items[n];
        const float wake = Smooth((t - kWakeFrom - step * n) / kWakeTime);
        // The wake pops the item: up to 25 % larger half-way, back to its size.
        const float pop = 1 + 0.25f * std::sin(3.14159f * wake);
        const float side = kItemUnits * pixelsPerUnit * pop;
        const float left = toScreenX(item.x) - side / 2, top = toScreenY(item.y) - side / 2;
        const int x0 = std::max(0, static_cast<int>(left)),
                  x1 = std::min(W, static_cast<int>(left + side) + 1);
        const int y0 = std::max(0, static_cast<int>(top)), y1 = std::min(H, static_cast<int>(top + side) + 1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // Takes the nearest source pixel. The box is rounded out to whole pixels, so its
                // border can fall just outside the picture; the clamp repeats the edge pixel
                // there.
                const int sx =
                    std::clamp(static_cast<int>((x - left) / side * item.width), 0, item.width - 1);
                const int sy =
                    std::clamp(static_cast<int>((y - top) / side * item.height), 0, item.height - 1);
                const std::uint8_t* s = &item.rgba[(static_cast<std::size_t>(sy) * item.width + sx) * 4];
                // The locked look is the scene's: the item darkened and 70 % opaque.
                const Rgb lit{s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f};
                const Rgb dark{0.1f * lit.r, 0.1f * lit.g, 0.2f * lit.b};
                const Rgb c{dark.r + (lit.r - dark.r) * wake, dark.g + (lit.g - dark.g) * wake,
                            dark.b + (lit.b - dark.b) * wake};
                const float a = s[3] / 255.0f * (0.7f + 0.3f * wake);
                Blend(&rgb[(static_cast<std::size_t>(y) * W + x) * 3], c, a);
            }
    }

    rgba.resize(static_cast<std::size_t>(W) * H * 4);
    for (std::size_t i = 0, n = static_cast<std::size_t>(W) * H; i < n; ++i) {
        // Rounding waits until here so that the layered blends do not add up rounding errors.
        for (int c = 0; c < 3; ++c)
            rgba[i * 4 + c] =
                static_cast<std::uint8_t>(std::clamp(std::lround(rgb[i * 3 + c] * 255), 0L, 255L));
        rgba[i * 4 + 3] = 255;
    }
}

/*
 * Turns a source skeleton into a loadable one plus its atlas. Build paints each attachment's
 * shape, swaps the shape for a region name in the parsed tree, lets Pack assign positions, and
 * copies the pixels into one image. The new header and atlas table are written first and the rest
 * of the edited tree follows, so the shapes must be replaced before that copy. Finally the
 * engine's own reader loads the text, and a failure there fails the build.
 */
#include "tools/skeletons/SkeletonBuilder.h"

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/skeleton/SkeletonJson.h"

namespace {

using Json = nlohmann::ordered_json;

// The width is fixed; only the height follows the content.
constexpr int AtlasWidth = 512;
constexpr int Padding = 2;  // keeps bilinear filtering from reaching a neighbour

// The fallback covers a missing key only; a colour that doesn't parse throws.
engine::Color ColorOf(const Json& shape, const char* key, engine::Color fallback) {
    if (!shape.contains(key)) return fallback;
    auto c = engine::Color::ParseHtml(shape.at(key).get<std::string>());
    if (!c) throw std::runtime_error(std::string("bad colour in \"") + key + "\"");
    return *c;
}

Shape ShapeOf(const Json& j) {
    Shape s;
    s.kind = j.value("kind", s.kind);
    s.width = j.value("w", s.width);
    s.height = j.value("h", s.height);
    s.radius = j.value("radius", s.radius);
    s.points = j.value("points", s.points);
    s.fill = ColorOf(j, "fill", s.fill);
    // Must follow the fill, which is its fallback: with no "fillBottom" the shape is one flat
    // colour.
    s.fillBottom = ColorOf(j, "fillBottom", s.fill);
    s.outline = ColorOf(j, "outline", s.outline);
    s.outlineWidth = j.value("outlineWidth", s.outlineWidth);
    return s;
}

// A painted shape and its top-left corner in the atlas, which stays 0, 0 until Pack runs.
struct Placed {
    std::string name;
    Picture picture;
    int x = 0, y = 0;
};

// Sets every position and returns the atlas height. It sorts pointers, tallest first, so the items
// themselves keep source order, and the stable sort keeps equal heights in that order too.
int Pack(std::vector<Placed>& items) {
    std::vector<Placed*> order;
    for (Placed& p : items) order.push_back(&p);
    std::stable_sort(order.begin(), order.end(),
                     [](const Placed* a, const Placed* b) { return a->picture.height > b->picture.height; });
    int x = Padding, y = Padding, shelf = 0;
    for (Placed* p : order) {
        // The widest picture that fits is 508 pixels; a wider one would spill into the next row
        // when copied.
        if (p->picture.width + 2 * Padding > AtlasWidth)
            throw std::runtime_error("shape '" + p->name + "' is wider than the atlas");
        // Opens a new shelf below the tallest picture of the current one. With two pictures 300
        // wide, the second would start at 304 and end past 512, so it moves down.
        if (x + p->picture.width + Padding > AtlasWidth) {
            x = Padding;
            y += shelf + Padding;
            shelf = 0;
        }
        p->x = x;
        p->y = y;
        x += p->picture.width + Padding;
        shelf = std::max(shelf, p->picture.height);
    }
    // Rounds up to a multiple of 4: one shelf 61 high needs 65 rows and gets 68. With no shapes
    // the result is 4.
    return (y + shelf + Padding + 3) / 4 * 4;
}

}  // namespace

SkeletonAsset SkeletonBuilder::Build(std::string_view sourceText, const std::string& name) {
    Json src;
    try {
        src = Json::parse(sourceText);
    } catch (const Json::parse_error& e) {
        throw std::runtime_error(name + " source: " + e.what());
    }
    std::vector<Placed> placed;
    Json out = Json::object();
    // Missing keys and wrong types surface as JSON exceptions and bad shapes as invalid_argument;
    // both are rethrown with the asset's name in front.
    try {
        for (auto& skin : src.at("skins")) {
            for (auto& att : skin.at("attachments")) {
                // An attachment without a shape goes to the output untouched and takes no atlas
                // space.
                if (!att.contains("shape")) continue;
                std::string region = att.at("name").get<std::string>();
                auto taken = [&](const std::string& n) {
                    return std::any_of(placed.begin(), placed.end(),
                                       [&](const Placed& p) { return p.name == n; });
                };
                // Skins may reuse an attachment name for different art; the later one takes its
                // skin's name, so "lid" in "star" becomes "star_lid".
                if (taken(region)) region = skin.at("name").get<std::string>() + "_" + region;
                placed.push_back({region, ShapeRaster::Paint(ShapeOf(att.at("shape"))), 0, 0});
                // att refers into src, so this edits the skins that are copied out below.
                att.erase("shape");
                att["region"] = region;
            }
        }
    } catch (const Json::exception& e) {
        throw std::runtime_error(name + " source: " + e.what());
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(name + " source: " + e.what());
    }
    const int height = Pack(placed);

    SkeletonAsset asset;
    asset.atlas = {AtlasWidth, height,
                   std::vector<std::uint8_t>(static_cast<std::size_t>(AtlasWidth) * height * 4)};
    Json regions = Json::array();
    for (const Placed& p : placed) {
        // Copies row by row because the picture and the atlas have different row lengths.
        for (int row = 0; row < p.picture.height; ++row)
            std::memcpy(&asset.atlas.rgba[(static_cast<std::size_t>(p.y + row) * AtlasWidth + p.x) * 4],
                        &p.picture.rgba[static_cast<std::size_t>(row) * p.picture.width * 4],
                        static_cast<std::size_t>(p.picture.width) * 4);
        regions.push_back(
            {{"name", p.name}, {"x", p.x}, {"y", p.y}, {"w", p.picture.width}, {"h", p.picture.height}});
    }
    out["skeleton"] = src.value("skeleton", name);
    out["atlas"] = {
        {"image", name + ".png"}, {"width", AtlasWidth}, {"height", height}, {"regions", regions}};
    // Skips the two keys already written; an "atlas" in the source is thus replaced by the one
    // built here.
    for (auto it = src.begin(); it != src.end(); ++it)
        if (it.key() != "skeleton" && it.key() != "atlas") out[it.key()] = it.value();
    asset.json = out.dump(1) + "\n";
    try {
        // The loaded result is dropped; the call is made only for the error it may throw.
        engine::SkeletonJson::Read(asset.json, name + ".json");
    } catch (const engine::SkeletonLoadError& e) {
        throw std::runtime_error(std::string("the built skeleton does not load: ") + e.what());
    }
    return asset;
}

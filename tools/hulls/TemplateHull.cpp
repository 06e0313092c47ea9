#include "tools/hulls/TemplateHull.h"

#include <fmt/format.h>

#include <sstream>
#include <vector>

#include "game/gameplay/ObjectTemplateLoader.h"

namespace tools {

namespace {

constexpr std::string_view HullKey = "  \"hull\":";

// Shortest text that reads back as the same float, so the loader gets the computed points bit for bit.
std::string HullLine(const std::vector<engine::Vector3>& hull) {
    std::string line(HullKey);
    line += " [";
    for (std::size_t i = 0; i < hull.size(); ++i)
        line += fmt::format("{}[{}, {}, {}]", i ? ", " : "", hull[i].x, hull[i].y, hull[i].z);
    return line + "],";
}

}  // namespace

std::string WithComputedHull(const engine::AssetBytes& bytes) {
    engine::AssetBytes source = bytes;
    std::string kept;
    std::istringstream in{std::string(bytes.Text())};
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with(HullKey)) kept += line + "\n";
    source.data.assign(kept.begin(), kept.end());
    const std::string line = HullLine(ObjectTemplateLoader::ComputeHull(source));
    // Right after the opening brace: every template has more keys after it ("parts" at least).
    const std::size_t afterBrace = kept.find('\n') + 1;
    return kept.substr(0, afterBrace) + line + "\n" + kept.substr(afterBrace);
}

}  // namespace tools

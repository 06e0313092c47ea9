/*
 * Parses the sample, copies its first skin with the shape colours swapped through a table, appends
 * two animations built in code, and dumps the tree as text. The sample's own skins and animations
 * stay as they were. The animations name bones, slots and attachments literally ("chest", "lid",
 * "lock", "inside", "glow" and the sparkles), so renaming one in the sample means renaming it
 * here. Ordered JSON keeps the keys in insertion order, which keeps the text stable.
 */
#include "tools/skeletons/ChestLooks.h"

#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Wood to a night-sky violet; the gold band, lock and sparkles keep their colours on both chests.
const std::map<std::string, std::string> kStarColours = {
    {"#d4843f", "#7d63ff"}, {"#96511f", "#4b2fc4"}, {"#5a2e12", "#27166e"}, {"#e99a52", "#9c84ff"},
    {"#b8692e", "#5e42da"}, {"#7a4420", "#38228f"}, {"#b06432", "#6a4fe6"}, {"#4a2a12", "#1d1150"},
    {"#24120a", "#0f0830"}, {"#fff1a0", "#d8ecff"}};

// Works on its own copy, so the caller's shape keeps its colours. The lookup compares exact
// strings: a colour in upper case or missing from the table passes through unchanged.
Json Recoloured(Json shape) {
    for (const char* key : {"fill", "fillBottom", "outline"})
        if (shape.contains(key)) {
            auto it = kStarColours.find(shape[key].get<std::string>());
            if (it != kStarColours.end()) shape[key] = it->second;
        }
    return shape;
}

// Adds the time after the value fields, so Key(0.1, {{"value", -7}}) gives {"value": -7, "time":
// 0.1}.
Json Key(double time, Json fields) {
    fields["time"] = time;
    return fields;
}

// A closed chest rocking on its base, 0.6 s a loop.
Json Shake() {
    Json rotate = Json::array();
    // Starts and ends at 0 so the loop joins without a jump; seven keys 0.1 s apart end at 0.6,
    // together with the scale and lock keys.
    const double values[] = {0, -7, 7, -6, 6, -3, 0};
    for (int i = 0; i < 7; ++i) rotate.push_back(Key(i * 0.1, {{"value", values[i]}}));
    Json scale = Json::array(
        {Key(0, {{"x", 1}, {"y", 1}}), Key(0.3, {{"x", 1.05}, {"y", 0.96}}), Key(0.6, {{"x", 1}, {"y", 1}})});
    return {
        {"name", "shake"},
        {"bones",
         Json::array({{{"bone", "chest"}, {"rotate", rotate}, {"scale", scale}},
                      {{"bone", "lock"},
                       {"rotate", Json::array({Key(0, {{"value", 0}}), Key(0.15, {{"value", 12}}),
                                               Key(0.45, {{"value", -12}}), Key(0.6, {{"value", 0}})})}}})}};
}

// From the open pose back to the closed one in 0.4 s: the lid drops and the lock and glow fade.
Json Reset() {
    // The chest's squash begins at 0.25, the moment the lid lands, and settles by 0.4.
    Json bones = Json::array(
        {{{"bone", "lid"},
          {"translate", Json::array({Key(0, {{"x", 0}, {"y", 44}}), Key(0.25, {{"x", 0}, {"y", 0}})})}},
         {{"bone", "chest"},
          {"scale", Json::array({Key(0.25, {{"x", 1}, {"y", 1}}), Key(0.32, {{"x", 1.06}, {"y", 0.92}}),
                                 Key(0.4, {{"x", 1}, {"y", 1}})})}}});
    // The attachments switch at 0.25 too, so the open lid and the inside last until the lid is
    // down. The lock is attached from the start, but its alpha climbs from 00 to ff only between
    // 0.25 and 0.4.
    Json slots = Json::array(
        {{{"slot", "lid"},
          {"attachment", Json::array({Key(0, {{"name", "lid_open"}}), Key(0.25, {{"name", "lid"}})})}},
         {{"slot", "inside"},
          {"attachment", Json::array({Key(0, {{"name", "inside"}}), Key(0.25, {{"name", nullptr}})})}},
         {{"slot", "lock"},
          {"attachment", Json::array({Key(0, {{"name", "lock"}})})},
          {"color",
           Json::array({Key(0.25, {{"color", "#ffffff00"}}), Key(0.4, {{"color", "#ffffffff"}})})}}});
    // These are fully transparent by 0.2, just before the lid closes.
    for (const char* slot : {"glow", "sparkleA", "sparkleB", "sparkleC"})
        slots.push_back(
            {{"slot", slot},
             {"color", Json::array({Key(0, {{"color", "#ffffffff"}}), Key(0.2, {{"color", "#ffffff00"}})})}});
    return {{"name", "reset"}, {"bones", bones}, {"slots", slots}};
}

}  // namespace

std::string ChestLooks::Grow(std::string_view sampleSource) {
    Json chest = Json::parse(sampleSource);
    // An empty skins array is refused as well, because the first skin is read below.
    if (!chest.contains("skins") || chest["skins"].empty() || !chest.contains("animations"))
        throw std::runtime_error("the sample chest has no skins or animations");
    Json star = {{"name", "star"}, {"attachments", Json::array()}};
    for (const Json& attachment : chest["skins"][0].at("attachments")) {
        Json copy = attachment;
        // Attachments without a shape are copied as they are. Names stay equal in both skins;
        // SkeletonBuilder tells their pictures apart by prefixing the later one, as in "star_lid".
        if (attachment.contains("shape")) copy["shape"] = Recoloured(attachment["shape"]);
        star["attachments"].push_back(std::move(copy));
    }
    chest["skeleton"] = "RewardChest";
    // Appended only after the loop, since growing the skins array could move the attachments being
    // iterated.
    chest["skins"].push_back(std::move(star));
    chest["animations"].push_back(Shake());
    chest["animations"].push_back(Reset());
    return chest.dump(2) + "\n";
}

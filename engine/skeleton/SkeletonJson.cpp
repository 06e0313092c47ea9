/*
 * Turns skeleton JSON text into a SkeletonData, checking types, ranges and references on the way
 * and throwing SkeletonLoadError at the first problem. Sections are read in dependency order,
 * since names are resolved to indices in the lists already filled: regions and slots before skins,
 * bones before slots, events before animations. A Reader fetches the values, and the section
 * functions pass it the path of the value in hand so that its errors can name the place. The atlas
 * image is named here but not opened.
 */
#include "engine/skeleton/SkeletonJson.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

namespace engine {

namespace {

using nlohmann::json;

// Walks the document keeping the JSON pointer of the value in hand, so every error can say where it is.
class Reader {
  public:
    explicit Reader(const std::string& file) : fileName(file) {}

    // Being noreturn lets callers use a value straight after a failed check, and lets CurveOf end
    // without a return. An empty path stands for the document root and is printed as "/".
    [[noreturn]] void Fail(const std::string& at, std::string_view what) const {
        throw SkeletonLoadError(fmt::format("{}: at {}: {}", fileName, at.empty() ? "/" : at, what));
    }

    // The reference points into the parsed document, so it is good only while that document lives.
    const json& Member(const json& obj, const std::string& at, const char* key) const {
        if (!obj.is_object()) Fail(at, "expected an object");
        auto it = obj.find(key);
        if (it == obj.end()) Fail(at, fmt::format("\"{}\" is missing", key));
        return *it;
    }
    // Null means the key is absent. A key present with the value null still gives a pointer, so
    // "x": null fails the number check instead of taking the fallback.
    const json* Optional(const json& obj, const std::string& at, const char* key) const {
        if (!obj.is_object()) Fail(at, "expected an object");
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }
    // An absent optional array becomes one shared static empty array, so the returned reference
    // stays valid and callers simply loop zero times.
    const json& Array(const json& obj, const std::string& at, const char* key, bool required) const {
        static const json empty = json::array();
        const json* v = required ? &Member(obj, at, key) : Optional(obj, at, key);
        if (!v) return empty;
        if (!v->is_array()) Fail(at + "/" + key, "expected an array");
        return *v;
    }
    std::string String(const json& obj, const std::string& at, const char* key, bool required,
                       std::string fallback = {}) const {
        const json* v = required ? &Member(obj, at, key) : Optional(obj, at, key);
        if (!v) return fallback;
        if (!v->is_string()) Fail(at + "/" + key, "expected a string");
        return v->get<std::string>();
    }
    float Number(const json& obj, const std::string& at, const char* key, float fallback) const {
        const json* v = Optional(obj, at, key);
        if (!v) return fallback;
        if (!v->is_number()) Fail(at + "/" + key, "expected a number");
        const double d = v->get<double>();
        // The limit is checked on the double, before narrowing to float, so 2e9 is refused and not
        // passed on.
        if (!std::isfinite(d) || std::fabs(d) > 1e9) Fail(at + "/" + key, "number out of range");
        return static_cast<float>(d);
    }
    // The range applies to values found in the file, not to the fallback, which is returned
    // unchecked. ReadAtlas relies on this to notice a missing size. A number written as 3.0 is
    // refused, as it is not stored as an integer.
    int Integer(const json& obj, const std::string& at, const char* key, int fallback, int lo, int hi) const {
        const json* v = Optional(obj, at, key);
        if (!v) return fallback;
        if (!v->is_number_integer()) Fail(at + "/" + key, "expected a whole number");
        const auto n = v->get<std::int64_t>();
        if (n < lo || n > hi) Fail(at + "/" + key, fmt::format("expected {} to {}", lo, hi));
        return static_cast<int>(n);
    }
    Color ColorOf(const json& obj, const std::string& at, const char* key) const {
        const json* v = Optional(obj, at, key);
        if (!v) return Color::White();
        if (!v->is_string()) Fail(at + "/" + key, "expected a colour such as \"#ff8800ff\"");
        auto c = Color::ParseHtml(v->get<std::string>());
        if (!c) Fail(at + "/" + key, "expected a colour such as \"#ff8800ff\"");
        return *c;
    }
    // A missing curve and "linear" both give the default Curve. Four numbers are read as cx1, cy1,
    // cx2, cy2; an unknown string or an array of another length falls through to the error at the
    // end.
    Curve CurveOf(const json& key, const std::string& at) const {
        Curve c;
        const json* v = Optional(key, at, "curve");
        if (!v) return c;
        if (v->is_string()) {
            const auto& s = v->get_ref<const std::string&>();
            if (s == "linear") return c;
            if (s == "stepped") {
                c.kind = Curve::Kind::Stepped;
                return c;
            }
        } else if (v->is_array() && v->size() == 4 && std::all_of(v->begin(), v->end(), [](const json& n) {
                       return n.is_number() && std::isfinite(n.get<double>());
                   })) {
            c.kind = Curve::Kind::Bezier;
            c.cx1 = (*v)[0].get<float>();
            c.cy1 = (*v)[1].get<float>();
            c.cx2 = (*v)[2].get<float>();
            c.cy2 = (*v)[3].get<float>();
            // Control x is a share of the time between keys and must stay in 0..1, or the curve
            // could run backwards in time. Control y is left free, so a curve may overshoot its
            // end values.
            if (c.cx1 < 0 || c.cx1 > 1 || c.cx2 < 0 || c.cx2 > 1)
                Fail(at + "/curve", "Bezier control x must be within 0..1");
            return c;
        }
        Fail(at + "/curve", "expected \"linear\", \"stepped\" or four numbers");
    }

  private:
    // A reference, not a copy: the string given to the constructor must outlive the Reader. Read
    // meets this by passing on its own parameter.
    const std::string& fileName;
};

// Appends a zero-based position: "/bones" and 3 give "/bones/3".
std::string At(const std::string& base, std::size_t index) {
    return base + "/" + std::to_string(index);
}

std::string LineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("line {}, column {}", line, column);
}

// Gives the position of the first item with that name, or -1. The section readers refuse duplicate
// names before adding an item, so in their lists a match is the sole one. Each call scans from the
// start.
template <typename Item>
int IndexOf(const std::vector<Item>& items, std::string_view name) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return static_cast<int>(i);
    return -1;
}

// The atlas is optional. Without one the region list stays empty, and any attachment in a skin
// then fails because its region is unknown.
void ReadAtlas(const Reader& r, const json& root, SkeletonData& data) {
    const json* atlas = r.Optional(root, "", "atlas");
    if (!atlas) return;
    const std::string at = "/atlas";
    data.atlasImage = r.String(*atlas, at, "image", true);
    if (!SkeletonJson::IsPlainFileName(data.atlasImage))
        r.Fail(at + "/image", "the atlas image must be a plain file name beside the skeleton");
    data.atlasWidth = r.Integer(*atlas, at, "width", 0, 1, 16384);
    data.atlasHeight = r.Integer(*atlas, at, "height", 0, 1, 16384);
    // Zero can only be the fallback for a missing key, since a written value must be at least 1.
    // Both sizes are divisors in PlaceAttachment.
    if (data.atlasWidth == 0 || data.atlasHeight == 0) r.Fail(at, "\"width\" and \"height\" are required");
    const json& regions = r.Array(*atlas, at, "regions", true);
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const std::string rat = At(at + "/regions", i);
        AtlasRegion reg;
        reg.name = r.String(regions[i], rat, "name", true);
        if (IndexOf(data.regions, reg.name) >= 0)
            r.Fail(rat + "/name", "duplicate region '" + reg.name + "'");
        reg.x = r.Integer(regions[i], rat, "x", 0, 0, data.atlasWidth);
        reg.y = r.Integer(regions[i], rat, "y", 0, 0, data.atlasHeight);
        reg.width = r.Integer(regions[i], rat, "w", 0, 1, data.atlasWidth);
        reg.height = r.Integer(regions[i], rat, "h", 0, 1, data.atlasHeight);
        // Position and size were each checked alone, but their sum can still pass the edge: in an
        // atlas 256 wide, x 200 with width 100 ends at 300 and is refused. Ending exactly on the
        // edge is allowed.
        if (reg.x + reg.width > data.atlasWidth || reg.y + reg.height > data.atlasHeight)
            r.Fail(rat, "region '" + reg.name + "' reaches outside the atlas");
        data.regions.push_back(std::move(reg));
    }
}

// Keeps the file's order and requires parents to come first, which lets world transforms be worked
// out in one forward pass and rules out cycles.
void ReadBones(const Reader& r, const json& root, SkeletonData& data) {
    const json& bones = r.Array(root, "", "bones", true);
    if (bones.empty()) r.Fail("/bones", "a skeleton needs at least one bone");
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const std::string at = At("/bones", i);
        BoneData b;
        b.name = r.String(bones[i], at, "name", true);
        if (IndexOf(data.bones, b.name) >= 0) r.Fail(at + "/name", "duplicate bone '" + b.name + "'");
        const std::string parent = r.String(bones[i], at, "parent", false);
        if (!parent.empty()) {
            // The bone itself is not in the list yet, so naming itself as parent fails like naming
            // a later bone. With no parent, or an empty one, the index stays -1 and the bone is a
            // root; several roots are accepted.
            b.parent = IndexOf(data.bones, parent);
            if (b.parent < 0)
                r.Fail(at + "/parent", "parent '" + parent + "' is not listed before this bone");
        }
        b.x = r.Number(bones[i], at, "x", 0);
        b.y = r.Number(bones[i], at, "y", 0);
        b.rotation = r.Number(bones[i], at, "rotation", 0);
        b.scaleX = r.Number(bones[i], at, "scaleX", 1);
        b.scaleY = r.Number(bones[i], at, "scaleY", 1);
        data.bones.push_back(std::move(b));
    }
}

void ReadSlots(const Reader& r, const json& root, SkeletonData& data) {
    const json& slots = r.Array(root, "", "slots", false);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const std::string at = At("/slots", i);
        SlotData s;
        s.name = r.String(slots[i], at, "name", true);
        if (IndexOf(data.slots, s.name) >= 0) r.Fail(at + "/name", "duplicate slot '" + s.name + "'");
        const std::string bone = r.String(slots[i], at, "bone", true);
        s.bone = IndexOf(data.bones, bone);
        if (s.bone < 0) r.Fail(at + "/bone", "unknown bone '" + bone + "'");
        s.color = r.ColorOf(slots[i], at, "color");
        // The name is not checked against the skins, which are read later. A name the skins lack
        // shows nothing.
        s.attachment = r.String(slots[i], at, "attachment", false);
        data.slots.push_back(std::move(s));
    }
}

// Works out the quad's corners and texture coordinates once, so drawing needs no trigonometry for
// the placement inside the bone. The region index must already be valid and the atlas sizes above
// zero.
void PlaceAttachment(const SkeletonData& data, RegionAttachment& a) {
    const AtlasRegion& reg = data.regions[static_cast<std::size_t>(a.region)];
    const float r = a.rotation * 3.14159265358979f / 180.0f, cs = std::cos(r), sn = std::sin(r);
    // Scale is applied to the half sizes before the rotation, so it acts along the attachment's
    // own axes. A negative scale mirrors the quad.
    const float hw = a.width * 0.5f * a.scaleX, hh = a.height * 0.5f * a.scaleY;
    const float lx[4] = {-hw, hw, hw, -hw}, ly[4] = {-hh, -hh, hh, hh};
    for (int i = 0; i < 4; ++i) {
        // Rotates the corner about the attachment's centre, then moves it to (x, y). With size 4
        // by 2, unit scale, rotation 90 and centre (0, 0), the bottom-left corner (-2, -1) lands
        // at about (1, -2).
        a.corners[2 * i] = a.x + lx[i] * cs - ly[i] * sn;
        a.corners[2 * i + 1] = a.y + lx[i] * sn + ly[i] * cs;
    }
    // Regions count rows from the image's top; texture coordinates from its bottom.
    const float u0 = static_cast<float>(reg.x) / data.atlasWidth;
    const float u1 = static_cast<float>(reg.x + reg.width) / data.atlasWidth;
    const float v1 = 1.0f - static_cast<float>(reg.y) / data.atlasHeight;
    const float v0 = 1.0f - static_cast<float>(reg.y + reg.height) / data.atlasHeight;
    // Same corner order as corners: bottom-left, bottom-right, top-right, top-left. In a 256x128
    // atlas, a region at (64, 32) sized 64x32 gives u from 0.25 to 0.5 and v from 0.5 to 0.75.
    const float uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
    std::copy(uv, uv + 8, a.uvs);
}

// Works in two passes: the first checks and collects the attachments and notes which skin and slot
// each belongs to, the second makes the skins and links them.
void ReadSkins(const Reader& r, const json& root, SkeletonData& data) {
    const json& skins = r.Array(root, "", "skins", false);
    // Skins point into the attachment list, so it is filled completely before any skin is made.
    struct Entry {
        std::size_t skin;
        int slot;
        std::string name;
    };
    std::vector<Entry> entries;
    std::vector<std::string> skinNames;
    for (std::size_t i = 0; i < skins.size(); ++i) {
        const std::string at = At("/skins", i);
        std::string skinName = r.String(skins[i], at, "name", true);
        if (std::find(skinNames.begin(), skinNames.end(), skinName) != skinNames.end())
            r.Fail(at + "/name", "duplicate skin '" + skinName + "'");
        skinNames.push_back(skinName);
        const json& list = r.Array(skins[i], at, "attachments", false);
        for (std::size_t j = 0; j < list.size(); ++j) {
            const std::string aat = At(at + "/attachments", j);
            const json& item = list[j];
            RegionAttachment a;
            const std::string slot = r.String(item, aat, "slot", true);
            const int slotIndex = IndexOf(data.slots, slot);
            if (slotIndex < 0) r.Fail(aat + "/slot", "unknown slot '" + slot + "'");
            a.name = r.String(item, aat, "name", true);
            // An attachment that names no region uses the region that has its own name.
            const std::string region = r.String(item, aat, "region", false, a.name);
            a.region = IndexOf(data.regions, region);
            if (a.region < 0) r.Fail(aat + "/region", "unknown atlas region '" + region + "'");
            const AtlasRegion& reg = data.regions[static_cast<std::size_t>(a.region)];
            a.x = r.Number(item, aat, "x", 0);
            a.y = r.Number(item, aat, "y", 0);
            a.rotation = r.Number(item, aat, "rotation", 0);
            a.scaleX = r.Number(item, aat, "scaleX", 1);
            a.scaleY = r.Number(item, aat, "scaleY", 1);
            // Size defaults to the region's pixels, so one atlas pixel covers one skeleton unit
            // before scaling.
            a.width = r.Number(item, aat, "width", static_cast<float>(reg.width));
            a.height = r.Number(item, aat, "height", static_cast<float>(reg.height));
            a.color = r.ColorOf(item, aat, "color");
            PlaceAttachment(data, a);
            data.attachments.push_back(std::move(a));
            // Pushed once per attachment, which keeps entries[k] and attachments[k] about the same
            // item. The name is read from the stored attachment because the local one has been
            // moved from.
            entries.push_back({i, slotIndex, data.attachments.back().name});
        }
    }
    for (const std::string& name : skinNames) data.skins.emplace_back(name);
    // These addresses are into the vector's storage, so nothing may be added to the attachments
    // after this point: a reallocation would leave the skins pointing at freed memory.
    for (std::size_t k = 0; k < entries.size(); ++k)
        data.skins[entries[k].skin].SetAttachment(entries[k].slot, entries[k].name, &data.attachments[k]);
}

void ReadEvents(const Reader& r, const json& root, SkeletonData& data) {
    const json& events = r.Array(root, "", "events", false);
    for (std::size_t i = 0; i < events.size(); ++i) {
        const std::string at = At("/events", i);
        EventData e;
        e.name = r.String(events[i], at, "name", true);
        if (IndexOf(data.events, e.name) >= 0) r.Fail(at + "/name", "duplicate event '" + e.name + "'");
        // The event's values are defaults that a key in an animation may override one by one, in
        // ReadEventKeys.
        e.intValue = r.Integer(events[i], at, "int", 0, INT32_MIN, INT32_MAX);
        e.floatValue = r.Number(events[i], at, "float", 0);
        e.stringValue = r.String(events[i], at, "string", false);
        data.events.push_back(std::move(e));
    }
}

// Reads "time" of a key, checking the keys run in order; widens the animation's duration.
float KeyTime(const Reader& r, const json& key, const std::string& at, float previous, Animation& anim) {
    const float t = r.Number(key, at, "time", 0);
    if (t < 0) r.Fail(at + "/time", "a key time cannot be negative");
    // Equal times are accepted: 0, 0.5, 0.5 passes, while 0.5, 0.2 fails. Callers start previous
    // at 0 for each list, so lists are ordered independently.
    if (t < previous) r.Fail(at + "/time", "keys must be in time order");
    // The duration ends up as the latest key time over all the animation's lists, event and draw
    // order keys included.
    anim.duration = std::max(anim.duration, t);
    return t;
}

void ReadBoneTimelines(const Reader& r, const json& list, const std::string& base, const SkeletonData& data,
                       Animation& anim) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = At(base, i);
        const std::string bone = r.String(list[i], at, "bone", true);
        const int b = IndexOf(data.bones, bone);
        if (b < 0) r.Fail(at + "/bone", "unknown bone '" + bone + "'");
        const json& rotate = r.Array(list[i], at, "rotate", false);
        // A timeline is stored only when it has keys, so code that plays it can count on at least
        // one.
        if (!rotate.empty()) {
            RotateTimeline tl{b, {}};
            float prev = 0;
            for (std::size_t k = 0; k < rotate.size(); ++k) {
                const std::string kat = At(at + "/rotate", k);
                FloatKey key;
                // Also updates prev, which the next key's order check needs.
                key.time = prev = KeyTime(r, rotate[k], kat, prev, anim);
                key.value = r.Number(rotate[k], kat, "value", 0);
                key.curve = r.CurveOf(rotate[k], kat);
                tl.keys.push_back(key);
            }
            anim.rotations.push_back(std::move(tl));
        }
        for (const char* kind : {"translate", "scale"}) {
            const json& keys = r.Array(list[i], at, kind, false);
            if (keys.empty()) continue;
            // The first letter tells the two kinds apart. It picks both the default for a missing
            // x or y, 1 for scale and 0 for translate, and the list the timeline goes into.
            const bool scale = kind[0] == 's';
            PairTimeline tl{b, {}};
            float prev = 0;
            for (std::size_t k = 0; k < keys.size(); ++k) {
                const std::string kat = At(at + "/" + kind, k);
                PairKey key;
                key.time = prev = KeyTime(r, keys[k], kat, prev, anim);
                key.x = r.Number(keys[k], kat, "x", scale ? 1.0f : 0.0f);
                key.y = r.Number(keys[k], kat, "y", scale ? 1.0f : 0.0f);
                key.curve = r.CurveOf(keys[k], kat);
                tl.keys.push_back(key);
            }
            (scale ? anim.scales : anim.translations).push_back(std::move(tl));
        }
    }
}

void ReadSlotTimelines(const Reader& r, const json& list, const std::string& base, const SkeletonData& data,
                       Animation& anim) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = At(base, i);
        const std::string slot = r.String(list[i], at, "slot", true);
        const int s = IndexOf(data.slots, slot);
        if (s < 0) r.Fail(at + "/slot", "unknown slot '" + slot + "'");
        const json& colors = r.Array(list[i], at, "color", false);
        if (!colors.empty()) {
            ColorTimeline tl{s, {}};
            float prev = 0;
            for (std::size_t k = 0; k < colors.size(); ++k) {
                const std::string kat = At(at + "/color", k);
                ColorKey key;
                key.time = prev = KeyTime(r, colors[k], kat, prev, anim);
                key.color = r.ColorOf(colors[k], kat, "color");
                key.curve = r.CurveOf(colors[k], kat);
                tl.keys.push_back(key);
            }
            anim.colors.push_back(std::move(tl));
        }
        const json& attachments = r.Array(list[i], at, "attachment", false);
        if (!attachments.empty()) {
            AttachmentTimeline tl{s, {}};
            float prev = 0;
            for (std::size_t k = 0; k < attachments.size(); ++k) {
                const std::string kat = At(at + "/attachment", k);
                AttachmentKey key;
                key.time = prev = KeyTime(r, attachments[k], kat, prev, anim);
                // The name must be present but may be null. Null leaves the key's name empty,
                // which hides the slot's attachment from that time on. Names are not looked up in
                // the skins here, since which skin applies is known only when posing.
                const json& name = r.Member(attachments[k], kat, "name");
                if (!name.is_null() && !name.is_string()) r.Fail(kat + "/name", "expected a string or null");
                if (name.is_string()) key.name = name.get<std::string>();
                tl.keys.push_back(std::move(key));
            }
            anim.attachments.push_back(std::move(tl));
        }
    }
}

void ReadDrawOrder(const Reader& r, const json& list, const std::string& base, const SkeletonData& data,
                   Animation& anim) {
    float prev = 0;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const std::string kat = At(base, k);
        DrawOrderKey key;
        key.time = prev = KeyTime(r, list[k], kat, prev, anim);
        const json& order = r.Member(list[k], kat, "order");
        // Null leaves the order empty, which means the setup order.
        if (!order.is_null()) {
            // With exactly as many entries as slots, and each one known and new to the set, the
            // list must be a permutation of the slot indices. With three slots, "a", "b", "a"
            // passes this length check and fails at entry 2.
            if (!order.is_array() || order.size() != data.slots.size())
                r.Fail(kat + "/order", fmt::format("expected null or all {} slot names", data.slots.size()));
            std::set<int> seen;
            for (std::size_t j = 0; j < order.size(); ++j) {
                // An entry that is not a string becomes -1 and so shares the error for unknown and
                // repeated names.
                const int s = order[j].is_string() ? IndexOf(data.slots, order[j].get<std::string>()) : -1;
                if (s < 0 || !seen.insert(s).second)
                    r.Fail(At(kat + "/order", j), "expected each slot name once");
                key.order.push_back(s);
            }
        }
        anim.drawOrder.push_back(std::move(key));
    }
}

void ReadEventKeys(const Reader& r, const json& list, const std::string& base, const SkeletonData& data,
                   Animation& anim) {
    float prev = 0;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const std::string kat = At(base, k);
        EventKey key;
        key.time = prev = KeyTime(r, list[k], kat, prev, anim);
        const std::string name = r.String(list[k], kat, "name", true);
        key.event = IndexOf(data.events, name);
        if (key.event < 0) r.Fail(kat + "/name", "unknown event '" + name + "'");
        const EventData& e = data.events[static_cast<std::size_t>(key.event)];
        // Values missing from the key are taken from the event's definition: if that has int 5 and
        // the key gives only a float, the key fires with 5 and its own float.
        key.intValue = r.Integer(list[k], kat, "int", e.intValue, INT32_MIN, INT32_MAX);
        key.floatValue = r.Number(list[k], kat, "float", e.floatValue);
        key.stringValue = r.String(list[k], kat, "string", false, e.stringValue);
        anim.events.push_back(std::move(key));
    }
}

void ReadAnimations(const Reader& r, const json& root, SkeletonData& data) {
    const json& animations = r.Array(root, "", "animations", false);
    for (std::size_t i = 0; i < animations.size(); ++i) {
        const std::string at = At("/animations", i);
        const json& a = animations[i];
        Animation anim;
        anim.name = r.String(a, at, "name", true);
        if (IndexOf(data.animations, anim.name) >= 0)
            r.Fail(at + "/name", "duplicate animation '" + anim.name + "'");
        // The four readers append to the same animation, and each widens its duration through
        // KeyTime.
        ReadBoneTimelines(r, r.Array(a, at, "bones", false), at + "/bones", data, anim);
        ReadSlotTimelines(r, r.Array(a, at, "slots", false), at + "/slots", data, anim);
        ReadDrawOrder(r, r.Array(a, at, "drawOrder", false), at + "/drawOrder", data, anim);
        ReadEventKeys(r, r.Array(a, at, "events", false), at + "/events", data, anim);
        data.animations.push_back(std::move(anim));
    }
}

}  // namespace

// Accepts 1 to 128 characters from a short ASCII list. Slashes, backslashes and colons are not on
// it, so the name cannot hold a folder or drive. The character ranges are spelled out, so the
// answer does not depend on the locale.
bool SkeletonJson::IsPlainFileName(std::string_view name) {
    // Two dots in a row are refused anywhere, so "a..b.png" fails as well as "..".
    if (name.empty() || name.size() > 128 || name == "." || name.find("..") != std::string_view::npos)
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.' || c == ' ';
        if (!ok) return false;
    }
    return true;
}

// Returns a complete skeleton or throws: on an error the half-filled data is released with its
// shared_ptr. The texture stays null for the caller to load.
std::shared_ptr<SkeletonData> SkeletonJson::Read(std::string_view text, const std::string& fileName) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        // Syntax errors have no JSON path yet, so the place is given as a line and column instead.
        throw SkeletonLoadError(
            fmt::format("{}: {}: not valid JSON ({})", fileName, LineAndColumn(text, e.byte), e.what()));
    }
    Reader r(fileName);
    auto data = std::make_shared<SkeletonData>();
    // The first read also checks the root: a document that is, say, an array fails here with
    // "expected an object".
    data->name = r.String(root, "", "skeleton", true);
    ReadAtlas(r, root, *data);
    ReadBones(r, root, *data);
    ReadSlots(r, root, *data);
    ReadSkins(r, root, *data);
    ReadEvents(r, root, *data);
    ReadAnimations(r, root, *data);
    return data;
}

}  // namespace engine

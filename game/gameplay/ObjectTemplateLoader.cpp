/*
 * Turns the JSON text of an object template into a detached GameObject: a root with the Rigidbody
 * and one child that carries the renderer and the collider. Decode asks ComposeCached, which hands
 * back a mesh still in use when text and scale are unchanged and otherwise runs Compose: read the
 * parts, tessellate them for their size on screen, centre and scale the result, settle the hull
 * and the mass. The cache and pixelsPerUnit are shared by all decodes. ComputeHull runs Compose
 * directly, past the cache and any stored hull. Input that a check here rejects ends in an
 * AssetException through Fail.
 */
#include "game/gameplay/ObjectTemplateLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/AssetException.h"
#include "engine/assets/AssetLoaders.h"
#include "engine/assets/JsonAsset.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/ConvexHull.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

using engine::AssetBytes;
using engine::AssetException;
using engine::Vector3;

namespace {

// What Compose gets out of one file. The mesh and the hull are both centred on the origin and in
// final size, so Decode attaches them without a further transform.
struct Composed {
    std::shared_ptr<engine::Mesh> mesh;
    std::vector<Vector3> hull;
    float mass = 1;
};

// One entry per template address; a changed file or tessellation scale (another hash) is composed anew.
struct CacheEntry {
    std::size_t textHash = 0;
    // Weak, so the cache does not keep a mesh alive: once the last template or instance using it
    // is gone, the next decode composes it again.
    std::weak_ptr<engine::Mesh> mesh;
    std::vector<Vector3> hull;
    float mass = 1;
};

std::map<std::string, CacheEntry>& Cache() {
    static std::map<std::string, CacheEntry> cache;
    return cache;
}

// Read by ComposeCached alone; Compose takes the scale as a parameter so that ComputeHull can pass
// a fixed one.
float pixelsPerUnit = ObjectTemplateLoader::BoardPixelsPerUnit;

// Made on the first call and then the same object for every template, so a change to it would show
// on all of them.
const std::shared_ptr<engine::Material>& SharedMaterial() {
    // Colours live in the vertices, so one white material serves every type and they batch alike.
    static const std::shared_ptr<engine::Material> material =
        engine::Material::Create(engine::Color::White());
    return material;
}

// Being noreturn, it lets callers use a value right after its check, such as dereferencing an
// optional, without an else branch.
[[noreturn]] void Fail(const AssetBytes& bytes, const std::string& why) {
    throw AssetException(fmt::format("object template '{}': {}", bytes.address, why));
}

// Bounds on a template's numbers, far beyond any shipped template (parts within 2 units, sizes under 1):
// what lies outside is a broken file, and a float overflow there would poison the mesh and its hull.
constexpr double MaxLength = 1000;   // template units, for positions, scales and collider points
constexpr double MaxDegrees = 3600;  // ten turns
constexpr double MaxSize = 100;      // world units
constexpr double MaxMass = 1000;     // kilograms

// A JSON number within [-limit, limit], read as double first so a value beyond float range cannot overflow.
float ReadNumber(const AssetBytes& bytes, const nlohmann::json& value, const std::string& what,
                 double limit) {
    if (!value.is_number()) Fail(bytes, fmt::format("{} must be a number", what));
    const double d = value.get<double>();
    // NaN compares false with everything and would slip past the limit test, hence the separate
    // isfinite. A value such as 1e300 is a valid double and is stopped here, before the cast to
    // float.
    if (!std::isfinite(d) || std::fabs(d) > limit)
        Fail(bytes, fmt::format("{} is {}, outside -{} to {}", what, value.dump(), limit, limit));
    return static_cast<float>(d);
}

// A missing key gives the fallback, but a key that is present with the wrong form is an error and
// never falls back silently.
Vector3 ReadVector(const AssetBytes& bytes, const nlohmann::json& part, const char* key, Vector3 fallback,
                   double limit) {
    auto it = part.find(key);
    if (it == part.end()) return fallback;
    // The size test has to come before the element tests, because indexing a const JSON array past
    // its end is undefined.
    if (!it->is_array() || it->size() != 3 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !(*it)[2].is_number())
        Fail(bytes, fmt::format("\"{}\" must be an array of three numbers", key));
    const std::string what = fmt::format("a \"{}\" value", key);
    return {ReadNumber(bytes, (*it)[0], what, limit), ReadNumber(bytes, (*it)[1], what, limit),
            ReadNumber(bytes, (*it)[2], what, limit)};
}

// A generated hull: points in world units, already centred, scaled and reduced.
std::vector<Vector3> ReadStoredHull(const AssetBytes& bytes, const nlohmann::json& stored) {
    // Four is the fewest corners a solid can have; the upper limit is the same one the computed
    // hull is reduced to.
    if (!stored.is_array() || stored.size() < 4 ||
        stored.size() > static_cast<std::size_t>(ObjectTemplateLoader::MaxHullPoints))
        Fail(bytes, fmt::format("\"hull\" must list 4 to {} points", ObjectTemplateLoader::MaxHullPoints));
    std::vector<Vector3> out;
    out.reserve(stored.size());
    for (const nlohmann::json& p : stored) {
        if (!p.is_array() || p.size() != 3) Fail(bytes, "a \"hull\" point is not [x, y, z]");
        const char* what = "a \"hull\" point's coordinate";
        out.push_back({ReadNumber(bytes, p[0], what, MaxSize), ReadNumber(bytes, p[1], what, MaxSize),
                       ReadNumber(bytes, p[2], what, MaxSize)});
    }
    return out;
}

// useStoredHull false: the hull is computed from the mesh or the collider points whatever the file stores.
Composed Compose(const AssetBytes& bytes, float pixels, bool useStoredHull) {
    nlohmann::json doc = engine::JsonAsset::Parse(bytes.Text(), bytes.address);
    if (!doc.is_object()) Fail(bytes, "the document is not a JSON object");
    auto parts = doc.find("parts");
    if (parts == doc.end() || !parts->is_array() || parts->empty())
        Fail(bytes, "\"parts\" lists no primitive");

    struct Part {
        engine::PrimitiveType shape;
        engine::Color color;
        engine::Matrix4x4 placement;
        float reach;  // the largest scale, in template units
    };
    // All parts are read before the first is built, because the segment count of each depends on
    // the size of the whole template.
    std::vector<Part> read;
    for (const nlohmann::json& part : *parts) {
        if (!part.is_object()) Fail(bytes, "a part is not a JSON object");
        std::string shapeName = part.value("shape", std::string{});
        std::optional<engine::PrimitiveType> shape = engine::Primitives::ParseType(shapeName);
        // Quad is a primitive type of the engine but is refused here, so the message leaves it out
        // of the accepted shapes.
        if (!shape || *shape == engine::PrimitiveType::Quad)
            Fail(bytes, fmt::format("unknown shape \"{}\" (box, sphere, cylinder, cone, capsule, torus)",
                                    shapeName));
        engine::Color color = engine::Color::White();
        if (auto c = part.find("color"); c != part.end()) {
            std::optional<engine::Color> parsed =
                c->is_string() ? engine::Color::ParseHtml(c->get<std::string>()) : std::nullopt;
            if (!parsed) Fail(bytes, fmt::format("colour {} is not \"#RRGGBB\"", c->dump()));
            color = *parsed;
        }
        Vector3 position = ReadVector(bytes, part, "position", Vector3::Zero(), MaxLength);
        Vector3 rotation = ReadVector(bytes, part, "rotation", Vector3::Zero(), MaxDegrees);
        Vector3 scale = ReadVector(bytes, part, "scale", Vector3::One(), MaxLength);
        // The reach takes absolute values because a scale may be negative: (2, -3, 1) gives 3.
        read.push_back({*shape, color,
                        engine::Matrix4x4::TRS(position, engine::Quaternion::Euler(rotation), scale),
                        std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)})});
    }

    // Round parts get as many segments as their size on the board's screen needs, which the template's
    // final scale decides: estimated from the parts' boxes here, exact on the built mesh below.
    float estimate = 1;
    // A size that is not a positive number is passed over here and leaves the estimate at 1; the
    // exact step below then rejects it with a proper message. The same goes for a size above
    // MaxSize, which is only clamped here.
    if (auto s = doc.find("size"); s != doc.end() && s->is_number() && s->get<double>() > 0) {
        engine::Bounds authoredBox;
        for (std::size_t i = 0; i < read.size(); ++i) {
            const engine::Bounds b =
                engine::Primitives::Shared(read[i].shape)->GetBounds().Transformed(read[i].placement);
            // The first box is assigned, not merged, so that the default value of authoredBox does
            // not become part of the union.
            if (i == 0)
                authoredBox = b;
            else
                authoredBox.Encapsulate(b);
        }
        const Vector3 extent = authoredBox.GetSize();
        const float largest = std::max({extent.x, extent.y, extent.z});
        if (largest > 0) estimate = static_cast<float>(std::min(s->get<double>(), MaxSize)) / largest;
    }
    engine::MeshBuilder builder;
    for (const Part& part : read) {
        // Unit primitives have radius 0.5.
        const float radiusPixels = 0.5f * part.reach * estimate * pixels;
        const int segments = engine::Primitives::SegmentsForRadius(radiusPixels);
        builder.Add(*engine::Primitives::Shared(part.shape, segments), part.placement, part.color);
    }
    std::shared_ptr<engine::Mesh> authored = builder.Build(bytes.name);

    // Re-centre and scale to the requested size: the same map applies to explicit collider points.
    const engine::Bounds bounds = authored->GetBounds();
    Vector3 size = bounds.GetSize();
    float largest = std::max({size.x, size.y, size.z});
    // Guards the division by largest below. One axis with extent is enough to pass.
    if (largest <= 0) Fail(bytes, "the parts have no extent");
    // Without a "size" the factor stays 1: the template keeps its authored units but is still
    // re-centred.
    float factor = 1;
    if (auto s = doc.find("size"); s != doc.end()) {
        if (!s->is_number() || s->get<double>() <= 0) Fail(bytes, "\"size\" must be a positive number");
        factor = ReadNumber(bytes, *s, "\"size\"", MaxSize) / largest;
    }
    // Example: parts spanning x from 1 to 3 as the largest extent, with "size" 0.5, have centre 2
    // and factor 0.25, so x = 3 lands at 0.25 and x = 1 at -0.25.
    auto place = [&](const Vector3& p) { return (p - bounds.center) * factor; };

    std::vector<Vector3> positions;
    positions.reserve(authored->GetVertices().size());
    for (const Vector3& p : authored->GetVertices()) positions.push_back(place(p));
    std::vector<Vector3> hullSource;
    auto collider = doc.find("collider");
    if (collider == doc.end() || (collider->is_string() && collider->get<std::string>() == "hull")) {
        // A copy, since positions itself is moved into the mesh at the end.
        hullSource = positions;
    } else if (collider->is_object() && collider->contains("points") && (*collider)["points"].is_array()) {
        for (const nlohmann::json& p : (*collider)["points"]) {
            if (!p.is_array() || p.size() != 3) Fail(bytes, "a collider point is not [x, y, z]");
            const char* what = "a collider point's coordinate";
            // Collider points are written in the same units as the parts and go through the same
            // map, so they stay aligned with the mesh whatever the size.
            hullSource.push_back(
                place({ReadNumber(bytes, p[0], what, MaxLength), ReadNumber(bytes, p[1], what, MaxLength),
                       ReadNumber(bytes, p[2], what, MaxLength)}));
        }
    } else {
        Fail(bytes, "\"collider\" must be \"hull\" or {\"points\": [...]}");
    }

    Composed out;
    // The collider entry was checked above even when a stored hull replaces it, so a malformed one
    // fails either way. Stored points skip place() because they are already in final units;
    // mapping them again would shift and shrink them.
    if (auto stored = doc.find("hull"); useStoredHull && stored != doc.end()) {
        out.hull = ReadStoredHull(bytes, *stored);
    } else {
        out.hull = engine::ConvexHull::Reduced(hullSource, ObjectTemplateLoader::MaxHullPoints,
                                               ObjectTemplateLoader::HullTolerance);
        if (out.hull.size() < 4) Fail(bytes, "the collider needs at least four distinct points");
    }
    if (auto m = doc.find("mass"); m != doc.end()) {
        out.mass = ReadNumber(bytes, *m, "\"mass\"", MaxMass);
        // Tested after the conversion to float, so a tiny value that becomes 0 is refused along
        // with zero and negative ones.
        if (!(out.mass > 0)) Fail(bytes, "\"mass\" must be positive");
    }
    out.mesh = std::make_shared<engine::Mesh>(bytes.name);
    // Normals are taken over unchanged: moving and scaling evenly on all axes does not turn them.
    // Indices and colours stay valid because positions keeps the vertex order of the authored
    // mesh.
    out.mesh->SetData(std::move(positions), authored->GetNormals(), authored->GetUvs(), authored->GetColors(),
                      authored->GetIndices());
    return out;
}

Composed ComposeCached(const AssetBytes& bytes) {
    // The scale is mixed in because it decides the segment counts: the same text at another scale
    // needs another mesh.
    std::size_t hash = std::hash<std::string_view>{}(bytes.Text()) ^ std::hash<float>{}(pixelsPerUnit);
    CacheEntry& entry = Cache()[bytes.address];
    // A new entry has hash 0 and an empty weak pointer, so even a text hashing to 0 falls through
    // to Compose. If Compose throws, the entry keeps its former content and the next call tries
    // again.
    if (entry.textHash == hash)
        if (std::shared_ptr<engine::Mesh> mesh = entry.mesh.lock()) return {mesh, entry.hull, entry.mass};
    Composed composed = Compose(bytes, pixelsPerUnit, true);
    entry = {hash, composed.mesh, composed.hull, composed.mass};
    return composed;
}

}  // namespace

// Uses the fixed board scale, not the current setting, so the same file gives the same hull
// whatever SetPixelsPerUnit was told before.
std::vector<Vector3> ObjectTemplateLoader::ComputeHull(const AssetBytes& bytes) {
    return Compose(bytes, BoardPixelsPerUnit, false).hull;
}

// Zero, negative and NaN values restore the default. Templates decoded earlier keep their meshes;
// the new scale counts from the next decode on.
void ObjectTemplateLoader::SetPixelsPerUnit(float pixels) {
    pixelsPerUnit = pixels > 0 ? pixels : BoardPixelsPerUnit;
}

void ObjectTemplateLoader::Register() {
    engine::AssetLoaders::Register<engine::GameObject>(&ObjectTemplateLoader::Decode);
}

std::shared_ptr<engine::GameObject> ObjectTemplateLoader::Decode(const AssetBytes& bytes) {
    engine::SceneManager* scenes = engine::SceneManager::Current();
    // Checked before composing, since the child can only be attached through the running
    // SceneManager.
    if (!scenes) Fail(bytes, "no SceneManager is running to build the template in");
    Composed composed = ComposeCached(bytes);

    std::shared_ptr<engine::GameObject> root = engine::GameObject::NewDetached(bytes.name);
    root->AddComponent<engine::Rigidbody>().SetMass(composed.mass);

    // The only child of the root, which makes it the first child, where MatchObject looks for its
    // body.
    std::unique_ptr<engine::GameObject> body = engine::GameObject::NewDetached("body");
    auto& renderer = body->AddComponent<engine::MeshRenderer>();
    renderer.SetMesh(composed.mesh);
    renderer.SetSharedMaterial(SharedMaterial());
    body->AddComponent<engine::MeshCollider>().SetPoints(composed.hull);
    // Hands over ownership of the body, so its components have to be added before this call; the
    // local pointer is empty afterwards.
    scenes->Attach(std::move(body), &root->GetTransform());
    return root;
}

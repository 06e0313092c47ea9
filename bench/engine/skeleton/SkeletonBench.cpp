// A frame of 20 animating skeletons of 30 bones each (a crowd of story characters): advance, pose, world
// transforms and triangles. The target is under 0.5 ms a frame on the CI machine.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/render/SpriteMeshRenderer.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonMesh.h"

namespace {

// A tree of 30 bones (each hangs on the one three before it), one slot and quad per bone, and a looping
// animation keying every bone's rotation with Bezier keys and every third bone's translation and scale.
std::shared_ptr<engine::SkeletonData> ThirtyBoneRig() {
    using nlohmann::json;
    json rig = {{"skeleton", "crowd"},
                {"atlas",
                 {{"image", "crowd.png"},
                  {"width", 64},
                  {"height", 64},
                  {"regions", json::array({{{"name", "part"}, {"x", 0}, {"y", 0}, {"w", 16}, {"h", 16}}})}}}};
    json bones = json::array(), slots = json::array(), attachments = json::array(), timelines = json::array();
    for (int i = 0; i < 30; ++i) {
        const std::string name = fmt::format("b{}", i);
        json bone = {{"name", name}, {"x", 12}, {"rotation", 7 * i}};
        // Bones 1, 2 and 3 all hang on b0, and from there on b4 hangs on b1, b5 on b2 and so on. A
        // parent is always listed before its children, and the longest chains, ending at b28 and
        // b29, are 11 bones deep.
        if (i > 0) bone["parent"] = fmt::format("b{}", i < 3 ? 0 : i - 3);
        bones.push_back(bone);
        // Slot and bone share a name, and the attachments below find their slot by it; the one
        // region "part" serves all 30.
        slots.push_back({{"name", name}, {"bone", name}, {"attachment", "part"}});
        attachments.push_back({{"slot", name}, {"name", "part"}, {"region", "part"}});
        // The rotation is 0 at both ends, so it does not jump when the animation loops. The curve
        // sits on the key that begins a span, so the last key has none.
        json tl = {{"bone", name},
                   {"rotate", json::array({{{"time", 0}, {"value", 0}, {"curve", {0.42, 0, 0.58, 1}}},
                                           {{"time", 0.5}, {"value", 20}, {"curve", {0.42, 0, 0.58, 1}}},
                                           {{"time", 1}, {"value", 0}}})}};
        // True for bones 0, 3, 6 up to 27, so ten timelines carry translation and scale as well.
        if (i % 3 == 0) {
            tl["translate"] =
                json::array({{{"time", 0}, {"x", 0}, {"y", 0}}, {{"time", 1}, {"x", 4}, {"y", 2}}});
            tl["scale"] =
                json::array({{{"time", 0}, {"x", 1}, {"y", 1}}, {{"time", 1}, {"x", 1.1}, {"y", 0.9}}});
        }
        timelines.push_back(tl);
    }
    // These assignments copy the arrays, so they must come after the loop that fills them.
    rig["bones"] = bones;
    rig["slots"] = slots;
    rig["skins"] = json::array({{{"name", "default"}, {"attachments", attachments}}});
    rig["events"] = json::array({{{"name", "step"}}});
    rig["animations"] = json::array({{{"name", "walk"},
                                      {"bones", timelines},
                                      {"events", json::array({{{"time", 0.25}, {"name", "step"}}})}}});
    // The rig goes through text and the JSON reader, so building it takes the same path as any rig
    // given as a string. It happens once, before timing.
    return engine::SkeletonJson::Read(rig.dump(), "crowd.json");
}

void BM_TwentySkeletonsOfThirtyBones(benchmark::State& bench) {
    auto data = ThirtyBoneRig();
    // The rig data is shared by all actors, while the pose, the playback state and the vertex
    // buffer belong to each one.
    struct Actor {
        explicit Actor(const std::shared_ptr<engine::SkeletonData>& d) : skeleton(d), state(d) {}
        engine::Skeleton skeleton;
        engine::AnimationState state;
        std::vector<engine::SpriteMeshVertex> vertices;
    };
    std::vector<std::unique_ptr<Actor>> actors;
    for (int i = 0; i < 20; ++i) {
        auto a = std::make_unique<Actor>(data);
        // Speeds run from 0.8 for actor 0 to 1.18 for actor 19, so the actors drift apart and pose
        // at different points of the walk.
        a->state.SetAnimation(0, "walk", true)->timeScale = 0.8f + 0.02f * i;
        actors.push_back(std::move(a));
    }
    for (auto _ : bench) {
        for (auto& a : actors) {
            // The order matters: time advances, the animation writes the local pose, world
            // transforms are worked out from that pose, and the triangles are built from the
            // result. Swapping steps would draw a stale pose.
            a->state.Update(1.0f / 60.0f);
            a->state.Apply(a->skeleton);
            a->skeleton.UpdateWorldTransform();
            // Triangles are appended, so without this the buffer would grow every frame. Clearing
            // keeps the capacity, so later frames can reuse the memory.
            a->vertices.clear();
            engine::AppendSkeletonTriangles<engine::SpriteMeshVertex>(a->skeleton, engine::Color::White(),
                                                                      0.01f, a->vertices);
        }
        benchmark::DoNotOptimize(actors.front()->vertices.data());
    }
    // Multiplies one actor's count by 20, which holds because the actors share one rig with the
    // same slots.
    bench.counters["vertices"] = static_cast<double>(actors.front()->vertices.size() * actors.size());
}
BENCHMARK(BM_TwentySkeletonsOfThirtyBones)->Unit(benchmark::kMicrosecond);

}  // namespace

#pragma once
// Turns a posed skeleton into triangles: two per shown region attachment, in draw order, so one texture and
// one draw call serve the whole skeleton. Shared by the world renderer and the UI graphic, whose vertex
// types both hold a Vector3 position, a Vector2 uv and a Color. O(slots); allocates nothing once `out` has
// grown to the skeleton's size.
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

// Appends to out (a std::vector of Vertex); positions are skeleton space times scale, at z 0. Colours are
// skeleton x slot x attachment x tint; a slot at alpha 0 draws nothing.
template <typename Vertex, typename Out>
void AppendSkeletonTriangles(const Skeleton& skeleton, const Color& tint, float scale, Out& out) {
    const Color base = skeleton.GetColor() * tint;
    const auto& bones = skeleton.GetBones();
    const auto& slots = skeleton.GetSlots();
    for (int index : skeleton.GetDrawOrder()) {
        const Slot& slot = slots[static_cast<std::size_t>(index)];
        const RegionAttachment* a = slot.attachment;
        if (!a) continue;
        const Color c = base * slot.color * a->color;
        if (c.a <= 0) continue;
        const Bone& bone = bones[static_cast<std::size_t>(slot.data->bone)];
        Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            const Vector2 p = bone.LocalToWorld({a->corners[2 * i], a->corners[2 * i + 1]});
            v[i] = Vertex{Vector3{p.x * scale, p.y * scale, 0}, Vector2{a->uvs[2 * i], a->uvs[2 * i + 1]}, c};
        }
        for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(v[i]);
    }
}

}  // namespace engine

/*
 * Keeps a depth map drawn from the light's side and redraws it when its contents would differ.
 * Update drives each frame: it settles whether shadows are on, gives the map its full storage,
 * lets Fit compute the light's box, and calls Draw if BuildCasters reports a change. Fit must run
 * before BuildCasters, which compares the new box with the one the map was drawn with. The scratch
 * lists describe this frame, while mapViewProj, mapInstances and mapKey describe the map's
 * contents and count only while valid is set.
 */
#include "engine/render/detail/GlShadowPass.h"

#include <algorithm>
#include <functional>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::detail {

namespace {

// Measures to the near side of the bounds' enclosing sphere, so a large mesh counts as soon as its
// edge may be in reach: centre 30 away, extents of length 5 and a shadow distance of 25 give 25 <=
// 25, which is in. Without a main camera everything is in reach.
bool WithinShadowReach(const Bounds& b, const Camera* main) {
    if (!main) return true;
    const Vector3 eye = main->GetTransform().GetPosition();
    return Vector3::Distance(b.center, eye) - b.extents.Magnitude() <= RenderSettings::shadowDistance;
}

}  // namespace

bool GlShadowPass::Init(int size, std::string& error) {
    mapSize = size;
    // A depth texture read through the hardware compare, bilinear filtered. It holds one texel until a
    // shadow is first drawn: a tier without shadows never pays for the full map.
    texture = GlTexture::Create();
    glBindTexture(GL_TEXTURE_2D, texture.Get());
    AllocateMap(1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The shader reads this map through a sampler2DShadow, which needs compare mode. A lookup then
    // yields lit (1) where the reference depth is at or before the stored one, and linear
    // filtering blends those results, not the depths.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    fbo = GlFramebuffer::Create();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture.Get(), 0);
    // There is no colour attachment, so the draw and read buffers are set to none; otherwise some
    // drivers report the framebuffer as incomplete.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) error = "the shadow map framebuffer is incomplete";
    return complete;
}

// Acts on whatever texture is bound to GL_TEXTURE_2D, so bind the map first. The texture object
// stays the same, so its parameters and framebuffer attachment survive, but its old contents do
// not.
void GlShadowPass::AllocateMap(int size) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    allocatedSize = size;
}

void GlShadowPass::Update(const FrameBatches& frame, const Light* light, const Camera* main,
                          const Program& depth, GlQueueLimit& queue, RenderStats& stats) {
    // A shadow distance of 0 is the low tier's: no shadow map at all.
    on = light && light->GetShadows() != LightShadows::None && light->GetShadowStrength() > 0 &&
         RenderSettings::shadowDistance > 0;
    if (on && allocatedSize != mapSize) {
        glBindTexture(GL_TEXTURE_2D, texture.Get());
        AllocateMap(mapSize);
        valid = false;
    }
    // Fit clears on when nothing is in reach, so on is tested again before the casters are built.
    // While off, valid is dropped, and the next frame with shadows redraws even if nothing has
    // moved.
    if (on) Fit(frame, *light, main);
    if (on && BuildCasters(frame, main)) Draw(depth, queue, stats);
    if (!on) valid = false;
}

void GlShadowPass::Fit(const FrameBatches& frame, const Light& light, const Camera* main) {
    // Fit the light's box to everything drawn near the camera: the board is small, so one cascade suffices.
    bool any = false;
    Bounds box;
    // Receivers count as well as casters, so a mesh that casts nothing still lies inside the map
    // and can be shadowed.
    for (const std::vector<MeshItem>* list : {&frame.items, &frame.transparentMeshes})
        for (const MeshItem& it : *list) {
            if (!WithinShadowReach(it.bounds, main)) continue;
            if (!any)
                box = it.bounds;
            else
                box.Encapsulate(it.bounds);
            any = true;
        }
    if (!any) {
        on = false;
        return;
    }
    // An up vector nearly parallel to the view direction leaves the rotation undefined, so a light
    // within about 8 degrees of vertical (|y| > 0.99) uses Forward instead.
    Vector3 dir = light.GetDirection().Normalized();
    Quaternion rot =
        Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3::Forward() : Vector3::Up());
    Matrix4x4 view = Matrix4x4::TRS(box.center, rot, Vector3::One()).Inverse();
    Vector3 mn{1e30f, 1e30f, 1e30f}, mx{-1e30f, -1e30f, -1e30f};
    // The bits of i choose the sign on each axis: i = 5 is +x, -y, +z. Taking all eight corners
    // into light space gives a box that encloses the world box at any light angle.
    for (int i = 0; i < 8; ++i) {
        Vector3 c =
            box.center + Vector3{(i & 1 ? 1.f : -1.f) * box.extents.x, (i & 2 ? 1.f : -1.f) * box.extents.y,
                                 (i & 4 ? 1.f : -1.f) * box.extents.z};
        Vector3 v = view.MultiplyPoint3x4(c);
        mn = {std::min(mn.x, v.x), std::min(mn.y, v.y), std::min(mn.z, v.z)};
        mx = {std::max(mx.x, v.x), std::max(mx.y, v.y), std::max(mx.z, v.z)};
    }
    // The margin keeps edge geometry from being clipped and gives a flat box some depth: equal
    // mn.z and mx.z still leave a range of 1.
    const float pad = 0.5f;
    lightViewProj =
        Matrix4x4::Ortho(mn.x - pad, mx.x + pad, mn.y - pad, mx.y + pad, mn.z - pad, mx.z + pad) * view;
}

// Gathers the casters in reach, grouped by mesh (the depth pass ignores materials), into the shadow instance
// list. True when they or the light's box differ from those the map holds, so the map must be redrawn.
bool GlShadowPass::BuildCasters(const FrameBatches& frame, const Camera* main) {
    casters.clear();
    for (const std::vector<MeshItem>* list : {&frame.items, &frame.transparentMeshes})
        for (const MeshItem& it : *list)
            if (it.renderer->IsCastingShadows() && WithinShadowReach(it.bounds, main)) casters.push_back(&it);
    // Sorting by mesh id brings the instances of a mesh together. The renderer address then fixes
    // their order, so a reshuffled frame list does not look like a change and force a redraw.
    std::sort(casters.begin(), casters.end(), [](const MeshItem* a, const MeshItem* b) {
        if (a->mesh->GetId() != b->mesh->GetId()) return a->mesh->GetId() < b->mesh->GetId();
        return std::less<>()(a->renderer, b->renderer);
    });
    instances.clear();
    batches.clear();
    key.clear();
    for (const MeshItem* it : casters) {
        if (batches.empty() || batches.back().mesh != it->gpu) {
            const int first = static_cast<int>(instances.size() / ShadowInstanceFloats);
            batches.push_back({it->gpu, it->material, first, 0, 0, 0});
            key.push_back(it->mesh->GetId());
            key.push_back(it->mesh->GetVersion());
        }
        instances.insert(instances.end(), it->model.m.begin(), it->model.m.end());
        batches.back().instanceCount++;
    }
    // The comparison is exact, so the slightest movement of a caster or the box redraws. An empty
    // caster list still draws once, which clears old shadows from the map.
    const bool same = valid && lightViewProj.m == mapViewProj.m && key == mapKey && instances == mapInstances;
    if (same) return false;
    // Swapping keeps the capacity of both vectors; the old values left in the scratch lists are
    // cleared on the next call. The batches are not saved, so Draw must follow in the same Update.
    std::swap(key, mapKey);
    std::swap(instances, mapInstances);
    mapViewProj = lightViewProj;
    return true;
}

void GlShadowPass::Draw(const Program& depth, GlQueueLimit& queue, RenderStats& stats) {
    instanceBuffer.Upload(mapInstances.data(), static_cast<GLsizeiptr>(mapInstances.size() * sizeof(float)));
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.Get());
    glViewport(0, 0, mapSize, mapSize);
    // glClear obeys the depth mask, so writing must be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both faces cast: thin and open parts of composed meshes must still shadow.
    glDisable(GL_CULL_FACE);
    // Pushes stored depths away from the light, more so on steep slopes, so surfaces do not shadow
    // themselves. The offset is global state and is switched off after the loop.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(depth.id.Get());
    glUniformMatrix4fv(depth.viewProj, 1, GL_FALSE, mapViewProj.m.data());
    for (const MeshBatch& b : batches) {
        glBindVertexArray(b.mesh->vao.Get());
        // The instanced call always starts at instance 0, so the batch's start goes into the
        // attribute pointers. These belong to the vertex array, which must be bound first.
        SetModelAttributes(instanceBuffer.buffer.Get(), b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, b.instanceCount);
        ++stats.drawCalls;
        ++stats.shadowDrawCalls;
        // Reports triangles over all instances: 1200 indices drawn 5 times count as 2000.
        queue.Submitted(static_cast<long>(b.mesh->indexCount / 3) * b.instanceCount);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    valid = true;
    ++draws;
}

}  // namespace engine::detail

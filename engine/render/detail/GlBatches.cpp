/*
 * Turns the scene's mesh renderers into instanced draw calls. Once a frame Collect lists the
 * renderers with their GPU copies; BuildForCamera then culls, sorts and groups them for one camera
 * and uploads their per-instance floats as a single buffer. A batch is a run in that buffer, so
 * its firstInstance holds only until the next BuildForCamera. LitPrograms::Use must set the
 * camera's and the light's uniforms before DrawBatch draws the batches.
 */
#include "engine/render/detail/GlBatches.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::detail {

namespace {

// Order of opaque batches: by queue, then whatever switches state least.
bool OpaqueLess(const MeshItem& a, const MeshItem& b) {
    const Material& ma = *a.material;
    const Material& mb = *b.material;
    if (ma.GetRenderQueue() != mb.GetRenderQueue()) return ma.GetRenderQueue() < mb.GetRenderQueue();
    if (ma.GetShading() != mb.GetShading()) return ma.GetShading() < mb.GetShading();
    auto ta = ma.GetMainTexture() ? ma.GetMainTexture()->GetId() : 0;
    auto tb = mb.GetMainTexture() ? mb.GetMainTexture()->GetId() : 0;
    if (ta != tb) return ta < tb;
    // Single-sided materials sort before double-sided ones, so face culling is switched as rarely
    // as possible.
    if (ma.IsDoubleSided() != mb.IsDoubleSided()) return mb.IsDoubleSided();
    return a.mesh->GetId() < b.mesh->GetId();
}

// Two items share a batch when neither sorts before the other: same queue, shading, main texture,
// sidedness and mesh. Colour and emission are left out because they travel per instance, so a red
// and a blue cube with otherwise equal materials make one batch of two. Any new material property
// that is set per draw must join OpaqueLess, or the batch draws everything with its first item's
// value.
bool SameBatch(const MeshItem& a, const MeshItem& b) {
    return !OpaqueLess(a, b) && !OpaqueLess(b, a);
}

void AppendInstance(std::vector<float>& instances, const MeshItem& item) {
    const Material& m = *item.material;
    // Unlit or non-emissive materials write a clear emission, so instances of both kinds keep the
    // same layout.
    Color emission = m.IsEmissionEnabled() && m.GetShading() == ShadingModel::Lit
                         ? ToLinear(m.GetEmissionColor())
                         : Color::Clear();
    WriteInstance(instances, item.model, ToLinear(m.GetColor()), emission,
                  item.renderer->IsReceivingShadows());
}

}  // namespace

void Program::Locate() {
    // A name the linked program does not use yields -1, and GL silently ignores uniform calls on
    // -1. One Locate can therefore serve programs with different sets of uniforms.
    const GLuint p = id.Get();
    viewProj = glGetUniformLocation(p, "uViewProj");
    lightViewProj = glGetUniformLocation(p, "uLightViewProj");
    tex = glGetUniformLocation(p, "uTex");
    texDecode = glGetUniformLocation(p, "uTexDecode");
    lit = glGetUniformLocation(p, "uLit");
    shadow = glGetUniformLocation(p, "uShadow");
    shadowOn = glGetUniformLocation(p, "uShadowOn");
    shadowTexel = glGetUniformLocation(p, "uShadowTexel");
    shadowStrength = glGetUniformLocation(p, "uShadowStrength");
    shadowBias = glGetUniformLocation(p, "uShadowBias");
    lightDir = glGetUniformLocation(p, "uLightDir");
    lightColor = glGetUniformLocation(p, "uLightColor");
    sky = glGetUniformLocation(p, "uSky");
    ground = glGetUniformLocation(p, "uGround");
    cameraPos = glGetUniformLocation(p, "uCameraPos");
    viewport = glGetUniformLocation(p, "uViewport");
    width = glGetUniformLocation(p, "uWidth");
}

void StreamBuffer::Upload(const void* data, GLsizeiptr bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer.Get());
    // Grows at least twofold, so a slowly growing scene seldom changes the size: with a capacity
    // of 100, a request for 120 gives 200 and a request for 500 gives 500. It never shrinks.
    if (bytes > capacity) capacity = std::max<GLsizeiptr>(bytes, capacity * 2);
    // Passing null gives the buffer fresh storage of the full capacity; the data is then copied
    // into its front part.
    glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
}

void FrameBatches::Collect(GpuCache& gpu) {
    items.clear();
    transparentMeshes.clear();
    for (MeshRenderer* r : MeshRenderer::All().Items()) {
        // The null test comes first, since the triangle count is read through the mesh.
        if (!r->GetMesh() || r->GetMesh()->GetTriangleCount() == 0) continue;
        GpuMesh* g = gpu.Mesh(r->GetMesh());
        const Material* m = r->GetSharedMaterial().get();
        if (m->GetMainTexture()) gpu.Texture(m->GetMainTexture());
        const Matrix4x4& model = r->GetTransform().LocalToWorldMatrix();
        // Items keep plain pointers to the renderer, mesh, GPU copy and material, so they are good
        // only while those live. GpuCache::CollectGarbage must not run between Collect and the
        // last draw that uses them. The world box is computed once here and serves every camera.
        MeshItem item{r, r->GetMesh().get(), g, m, model, r->GetMesh()->GetBounds().Transformed(model), 0};
        (m->IsTransparent() ? transparentMeshes : items).push_back(item);
    }
}

// Needs a Collect earlier in the frame. The instance buffer is filled in the order opaque,
// outlines, transparent, and each batch notes the instance count before it appends its own: with
// 72 floats written, the next batch starts at instance 2.
void FrameBatches::BuildForCamera(GpuCache& gpu, const Camera& cam, const Matrix4x4& viewProj) {
    const Frustum frustum(viewProj);
    const Matrix4x4 view = cam.GetWorldToCameraMatrix();
    visible.clear();
    for (MeshItem& it : items) {
        if (!frustum.Intersects(it.bounds)) continue;
        // The camera looks down negative z in view space, so the sign is flipped to make depth
        // grow with distance: a centre at z = -5 has depth 5.
        it.depth = -view.MultiplyPoint3x4(it.bounds.center).z;
        visible.push_back(&it);
    }
    // Batch keys come first so that equal items end up side by side, which the loop below relies
    // on; depth only orders items within a batch.
    std::sort(visible.begin(), visible.end(), [](const MeshItem* a, const MeshItem* b) {
        if (OpaqueLess(*a, *b)) return true;
        if (OpaqueLess(*b, *a)) return false;
        return a->depth < b->depth;
    });
    instances.clear();
    opaqueBatches.clear();
    outlineBatches.clear();
    outlineWidths.clear();
    transparentMeshBatches.clear();
    visibleTransparent.clear();
    for (std::size_t i = 0; i < visible.size(); ++i) {
        // A new batch opens where the item differs from its predecessor. Since a batch's items are
        // sorted by depth, the first one's depth is the nearest of the whole batch.
        const MeshItem& it = *visible[i];
        if (opaqueBatches.empty() || !SameBatch(*visible[i - 1], it))
            opaqueBatches.push_back({it.gpu, it.material, InstanceCount(instances), 0, 0, it.depth});
        AppendInstance(instances, it);
        opaqueBatches.back().instanceCount++;
        opaqueBatches.back().triangles += it.mesh->GetTriangleCount();
    }
    // Within a queue, batches whose nearest object is nearer go first: the floor, behind everything, last.
    // std::sort with full keys throughout: std::stable_sort allocates a buffer on every call.
    std::sort(opaqueBatches.begin(), opaqueBatches.end(), [](const MeshBatch& a, const MeshBatch& b) {
        // This reorders the batch records only. The instance floats stay where they are, and
        // firstInstance still points at them. It is also a unique tie-breaker, as every batch
        // holds at least one instance.
        const int qa = a.material->GetRenderQueue(), qb = b.material->GetRenderQueue();
        if (qa != qb) return qa < qb;
        if (a.nearest != b.nearest) return a.nearest < b.nearest;
        return a.firstInstance < b.firstInstance;
    });
    // Outlines are not tested against the frustum. Each is a batch of one without a material, and
    // outlineWidths runs parallel to outlineBatches, so the two must be filled together.
    for (Outline* o : Outline::All().Items()) {
        MeshRenderer* r = o->GetComponent<MeshRenderer>();
        if (!r || !r->IsActiveAndEnabled() || !r->GetMesh() || o->GetOutlineWidth() <= 0) continue;
        GpuMesh* g = gpu.Mesh(r->GetMesh());
        outlineBatches.push_back({g, nullptr, InstanceCount(instances), 1, 0, 0});
        outlineWidths.push_back(o->GetOutlineWidth());
        WriteInstance(instances, r->GetTransform().LocalToWorldMatrix(), ToLinear(o->GetOutlineColor()),
                      Color::Clear(), false);
    }
    for (const MeshItem& it : transparentMeshes) {
        if (!frustum.Intersects(it.bounds)) continue;
        // visibleTransparent and transparentMeshBatches also share their indices: entry i of both
        // describes the same object. Transparent items are not merged, so each can be drawn on its
        // own.
        visibleTransparent.push_back(&it);
        transparentMeshBatches.push_back(
            {it.gpu, it.material, InstanceCount(instances), 1, it.mesh->GetTriangleCount(), 0});
        AppendInstance(instances, it);
    }
    // One upload after all the runs are written: another Upload for the same camera would replace
    // the storage the earlier runs lie in.
    instanceBuffer.Upload(instances.data(), static_cast<GLsizeiptr>(instances.size() * sizeof(float)));
}

// Appends exactly InstanceFloats values: 16 for the model, 12 for the normal matrix, 4 for the
// colour and 4 for emission with the shadow flag. SetInstanceAttributes and InstanceCount depend
// on that total and order.
void WriteInstance(std::vector<float>& out, const Matrix4x4& model, const Color& color, const Color& emission,
                   bool receiveShadows) {
    out.insert(out.end(), model.m.begin(), model.m.end());
    // Cofactors of the upper 3x3: the inverse transpose up to scale, which the shader's normalise removes.
    auto a = [&](int r, int c) { return model.At(r, c); };
    // Cofactors need no division, so a model flattened to zero scale on one axis causes no divide
    // by zero. For a scale of (2, 1, 1) the diagonal is (1, 2, 2), which is the inverse transpose
    // (0.5, 1, 1) times the determinant 2.
    float c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1), c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2),
          c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
    float c10 = a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2), c11 = a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0),
          c12 = a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1);
    float c20 = a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1), c21 = a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2),
          c22 = a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0);
    float det = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
    // A mirrored model has a negative determinant, which would turn the normals inwards. For a
    // scale of (-1, 1, 1) the cofactors are (1, -1, -1), and the sign makes them (-1, 1, 1).
    float sign = det < 0 ? -1.0f : 1.0f;
    // Columns of the normal matrix N where N[row][col] = cofactor(row, col).
    const float cols[12] = {c00 * sign, c10 * sign, c20 * sign, 0,          c01 * sign, c11 * sign,
                            c21 * sign, 0,          c02 * sign, c12 * sign, c22 * sign, 0};
    out.insert(out.end(), cols, cols + 12);
    out.insert(out.end(), {color.r, color.g, color.b, color.a});
    // The emission's alpha slot carries the receive-shadows flag, so emission alpha itself is
    // dropped.
    out.insert(out.end(), {emission.r, emission.g, emission.b, receiveShadows ? 1.0f : 0.0f});
}

// Attribute pointers are stored in the bound vertex array, so the mesh's must be bound first.
// OpenGL 3.3 has no base instance for draws, hence the run's start goes into the pointers:
// firstInstance 10 begins at byte 10 * 144 = 1440.
void SetInstanceAttributes(GLuint instanceVbo, int firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const GLsizei stride = InstanceFloats * sizeof(float);
    const std::size_t base = static_cast<std::size_t>(firstInstance) * stride;
    for (int i = 0; i < 9; ++i) {
        // Locations 0 to 4 belong to the mesh's own vertex data. The nine vec4s here take 5 to 13:
        // model 5 to 8, normal matrix 9 to 11, colour 12, emission 13.
        GLuint loc = 5 + i;
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + i * 4 * sizeof(float)));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(loc, 1);
    }
}

// The shadow pass reads the model matrix alone, from a buffer of nothing else.
void SetModelAttributes(GLuint vbo, int firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = ShadowInstanceFloats * sizeof(float);
    const std::size_t base = static_cast<std::size_t>(firstInstance) * stride;
    for (int i = 0; i < 4; ++i) {
        GLuint loc = 5 + i;
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + i * 4 * sizeof(float)));
        glVertexAttribDivisor(loc, 1);
    }
    // The lit pass uses the same vertex arrays and leaves 9 to 13 enabled, pointing into the full
    // instance buffer. They are switched off here, and SetInstanceAttributes enables them again.
    for (GLuint loc = 9; loc < 14; ++loc) glDisableVertexAttribArray(loc);
}

Frustum::Frustum(const Matrix4x4& vp) {
    auto row = [&](int r) { return Vector4{vp.At(r, 0), vp.At(r, 1), vp.At(r, 2), vp.At(r, 3)}; };
    const Vector4 w = row(3);
    for (int i = 0; i < 3; ++i) {
        const Vector4 r = row(i);
        // A clip-space point is inside when -w <= x <= w, and likewise for y and z. Each axis thus
        // gives the planes w + r and w - r, in the order left, right, bottom, top, near, far. They
        // are not normalised; Intersects needs only the sign.
        planes[2 * i] = {w.x + r.x, w.y + r.y, w.z + r.z, w.w + r.w};
        planes[2 * i + 1] = {w.x - r.x, w.y - r.y, w.z - r.z, w.w - r.w};
    }
}

bool Frustum::Intersects(const Bounds& b) const {
    for (const Vector4& p : planes) {
        // The farthest the box extends along the plane's normal. With the plane (1, 0, 0, 1), a
        // box at x = -3 with extent 1 gives -3 + 1 + 1 = -1 and is rejected; with extent 2.5 it
        // gives 0.5 and stays. A box near a corner may pass although it lies outside, which costs
        // a draw but loses nothing visible.
        float reach =
            std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
        if (p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w + reach < 0) return false;
    }
    return true;
}

namespace {

void SetLitUniforms(const Program& p, const Camera& cam, const Matrix4x4& viewProj,
                    const LitLighting& lighting) {
    // Uniform calls write to the program in use, so it is selected before any of them.
    glUseProgram(p.id.Get());
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj.m.data());
    glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, lighting.lightViewProj.m.data());
    glUniform1i(p.tex, 0);
    glUniform1i(p.shadow, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, lighting.shadowTexture);
    // Uploads bind on the active unit: leave unit 1 to the shadow map.
    glActiveTexture(GL_TEXTURE0);
    const Light* light = Light::Main();
    glUniform1i(p.shadowOn, lighting.shadowOn ? 1 : 0);
    const float texel = 1.0f / static_cast<float>(lighting.shadowMapSize);
    const bool soft = light && light->GetShadows() == LightShadows::Soft;
    // The sampling step is 1.5 shadow texels for soft shadows and 0.5 otherwise.
    glUniform2f(p.shadowTexel, soft ? texel * 1.5f : texel * 0.5f, soft ? texel * 1.5f : texel * 0.5f);
    glUniform1f(p.shadowStrength, light ? Mathf::Clamp01(light->GetShadowStrength()) : 0.0f);
    // The light's bias is scaled by 0.01 and added to a fixed base: a bias of 0.05 gives 0.0015 +
    // 0.0005 = 0.002.
    glUniform1f(p.shadowBias, 0.0015f + (light ? light->GetShadowBias() * 0.01f : 0.0f));
    // Without a main light the direction still gets a valid unit vector, while black light colour
    // and zero shadow strength leave just the ambient terms.
    Vector3 dir = light ? light->GetDirection().Normalized() : Vector3{0, -1, 0};
    Color lc = light ? ToLinear(light->GetColor()) * light->GetIntensity() : Color::Black();
    glUniform3f(p.lightDir, dir.x, dir.y, dir.z);
    glUniform3f(p.lightColor, lc.r, lc.g, lc.b);
    Color sky = ToLinear(RenderSettings::ambientSkyColor) * RenderSettings::ambientIntensity;
    Color ground = ToLinear(RenderSettings::ambientGroundColor) * RenderSettings::ambientIntensity;
    glUniform3f(p.sky, sky.r, sky.g, sky.b);
    glUniform3f(p.ground, ground.r, ground.g, ground.b);
    Vector3 eye = cam.GetTransform().GetPosition();
    glUniform3f(p.cameraPos, eye.x, eye.y, eye.z);
}

}  // namespace

void LitPrograms::Use(const Camera& cam, const Matrix4x4& viewProj, const LitLighting& lighting) {
    // The untextured program is set last, so it is the one in use on return and matches bound.
    SetLitUniforms(lit[1], cam, viewProj, lighting);
    SetLitUniforms(lit[0], cam, viewProj, lighting);
    bound = lit[0].id.Get();
}

void BindMainTexture(GpuCache& gpu, const Program& p, const Texture* tex) {
    glActiveTexture(GL_TEXTURE0);
    // Only looks the copy up and never uploads: Collect has done that for mesh materials.
    GpuTexture* g = gpu.Find(tex);
    glBindTexture(GL_TEXTURE_2D, g ? g->texture.Get() : gpu.White());
    // Render textures are stored as plain RGBA8, which the sampler does not convert, so the shader
    // has to decode them. A non-null g also implies a non-null tex, because Find returns null for
    // null.
    glUniform1i(p.texDecode, g && tex->IsRenderTexture() ? 1 : 0);
}

void LitPrograms::DrawBatch(GpuCache& gpu, GLuint instanceVbo, const MeshBatch& b, RenderStats& stats) {
    const Material& m = *b.material;
    const Program& p = lit[m.GetMainTexture() ? 1 : 0];
    // bound mirrors the GL state to save program switches. Code that selects another program must
    // call Use again before the next DrawBatch, or this test skips a switch that is needed.
    if (bound != p.id.Get()) {
        glUseProgram(p.id.Get());
        bound = p.id.Get();
    }
    if (m.GetMainTexture()) BindMainTexture(gpu, p, m.GetMainTexture().get());
    // Set on every draw, since lit and unlit batches share the same program.
    glUniform1i(p.lit, m.GetShading() == ShadingModel::Lit ? 1 : 0);
    if (m.IsDoubleSided())
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    glBindVertexArray(b.mesh->vao.Get());
    SetInstanceAttributes(instanceVbo, b.firstInstance);
    glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, b.instanceCount);
    ++stats.drawCalls;
    stats.instances += b.instanceCount;
    // b.triangles already sums all instances: three cubes of 12 triangles count 36.
    stats.triangles += b.triangles;
    queue.Submitted(b.triangles);
}

}  // namespace engine::detail

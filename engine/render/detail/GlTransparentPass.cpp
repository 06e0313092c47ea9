/*
 * Draws everything blended for one camera: transparent meshes, sprites, sprite meshes, trails and
 * particles. Collect turns each into one or more sortable items and writes all but the meshes as
 * world-space triangles into one shared vertex list, then sorts the items. Draw uploads that list
 * once and walks the items in order, switching between the lit program for meshes and the unlit
 * one for the rest. Init must have succeeded before Draw or WarmUp, and both of these overwrite
 * the shared vertices.
 */
#include "engine/render/detail/GlTransparentPass.h"

#include <algorithm>
#include <functional>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/detail/GlShaders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::detail {

namespace {

constexpr int DynamicVertexFloats = 9;  // position 3, uv 2, colour 4

// Particles without a sheet or texture are soft round dots rather than squares.
const std::shared_ptr<Texture>& SoftDotTexture() {
    // Built on the first call and shared from then on. Colour stays white throughout and only
    // alpha varies, so a particle's own colour decides the tint.
    static std::shared_ptr<Texture> tex = [] {
        constexpr int n = 64;
        std::vector<std::uint8_t> px(n * n * 4, 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Maps pixel centres to -1..1, so the dot is symmetric: x = 0 gives about -0.98
                // and x = 63 about 0.98.
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float a = Mathf::Clamp01(1 - std::sqrt(dx * dx + dy * dy));
                // Smoothstep eases the linear falloff at both the centre and the rim: a = 0.25
                // becomes about 0.156 and is stored as 40. Corners beyond the unit circle were
                // clamped to 0.
                px[(y * n + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(255 * a * a * (3 - 2 * a)));
            }
        return std::make_shared<Texture>(n, n, std::move(px));
    }();
    return tex;
}

// The order of these nine floats must match the attribute offsets set in Init and
// DynamicVertexFloats.
void PushVertex(std::vector<float>& v, const Vector3& p, float u, float t, const Color& c) {
    v.insert(v.end(), {p.x, p.y, p.z, u, t, c.r, c.g, c.b, c.a});
}

void PushQuad(std::vector<float>& v, const Vector3 corners[4], Vector2 uvMin, Vector2 uvMax, const Color& c) {
    // Corners: bottom-left, bottom-right, top-right, top-left. Drawn without culling.
    const Vector2 uv[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
    // Two triangles sharing the diagonal from corner 0 to corner 2, written as six full vertices
    // because dynamic items are drawn without an index buffer.
    for (int i : {0, 1, 2, 0, 2, 3}) PushVertex(v, corners[i], uv[i].x, uv[i].y, c);
}

void SetBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // Alpha has its own factors. Additive leaves the target's alpha untouched, while alpha
    // blending accumulates coverage: 0.5 over 0.5 gives 0.75.
    if (mode == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

bool GlTransparentPass::Init(std::string& error) {
    unlit.id = LinkProgram({GlslHeader, "", UnlitVertex}, {GlslHeader, "", UnlitFragment}, error);
    if (!unlit.id) return false;
    unlit.Locate();
    vao = GlVertexArray::Create();
    glBindVertexArray(vao.Get());
    // The attribute pointers capture the buffer bound here, so later uploads must keep using the
    // same buffer object.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.buffer.Get());
    const GLsizei stride = DynamicVertexFloats * sizeof(float);
    // Locations 0, 2 and 3 are those UnlitVertex declares; there is no normal, so 1 stays off. The
    // offsets are 0, 12 and 20 bytes in a stride of 36.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

void GlTransparentPass::Draw(GpuCache& gpu, LitPrograms& lit, const FrameBatches& frame, const Camera& cam,
                             const Matrix4x4& viewProj, RenderStats& stats) {
    Collect(gpu, frame, cam);
    vertexBuffer.Upload(vertices.data(), static_cast<GLsizeiptr>(vertices.size() * sizeof(float)));
    // Blended surfaces must not write depth, or one drawn earlier could hide a later one that
    // should blend with it.
    glDepthMask(GL_FALSE);
    const Program* current = nullptr;
    for (const Item& t : items) {
        SetBlend(t.blend);
        if (t.kind == Item::MeshKind) {
            // Consecutive items of one kind skip the program switch. lit.bound is updated along
            // with glUseProgram, because unlit items in between change the program without
            // recording it there.
            if (current != &lit.lit[0]) {
                glUseProgram(lit.lit[0].id.Get());
                lit.bound = lit.lit[0].id.Get();
            }
            current = &lit.lit[0];
            lit.DrawBatch(gpu, frame.instanceBuffer.buffer.Get(), t.mesh, stats);
        } else {
            // A mesh item may leave another vertex array and culling state behind, so all of the
            // unlit state is set again on each change from meshes. Culling is off because flipped
            // sprites and trail ribbons can wind either way.
            if (current != &unlit) {
                glUseProgram(unlit.id.Get());
                glUniformMatrix4fv(unlit.viewProj, 1, GL_FALSE, viewProj.m.data());
                glUniform1i(unlit.tex, 0);
                glBindVertexArray(vao.Get());
                glDisable(GL_CULL_FACE);
                current = &unlit;
            }
            BindMainTexture(gpu, unlit, t.texture);
            glDrawArrays(GL_TRIANGLES, t.firstVertex, t.vertexCount);
            ++stats.drawCalls;
        }
    }
    glDisable(GL_BLEND);
    // Depth writes must be back on for later passes; even a depth clear does nothing while the
    // mask is off.
    glDepthMask(GL_TRUE);
}

// Draws one quad that fills clip space under an identity matrix, so that driver work put off until
// a program's first draw happens here. It draws into whatever target is bound and leaves culling
// off and the given texture on unit 0.
void GlTransparentPass::WarmUp(GLuint texture) {
    vertices.clear();
    const Vector3 corners[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    PushQuad(vertices, corners, {0, 0}, {1, 1}, Color::White());
    vertexBuffer.Upload(vertices.data(), static_cast<GLsizeiptr>(vertices.size() * sizeof(float)));
    glUseProgram(unlit.id.Get());
    glUniformMatrix4fv(unlit.viewProj, 1, GL_FALSE, Matrix4x4::Identity().m.data());
    glUniform1i(unlit.tex, 0);
    glUniform1i(unlit.texDecode, 0);
    glBindVertexArray(vao.Get());
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

void GlTransparentPass::Collect(GpuCache& gpu, const FrameBatches& frame, const Camera& cam) {
    items.clear();
    vertices.clear();
    const Matrix4x4 view = cam.GetWorldToCameraMatrix();
    const Transform& camT = cam.GetTransform();
    const Vector3 camRight = camT.Right(), camUp = camT.Up(), camFwd = camT.Forward();
    // View-space z serves as the sort distance, with larger values drawn first. Each item is
    // measured at a single point, so large or crossing objects are ordered as a whole.
    auto depthOf = [&](const Vector3& p) { return view.MultiplyPoint3x4(p).z; };
    auto firstVertex = [&] { return static_cast<int>(vertices.size() / DynamicVertexFloats); };

    // Batch i belongs to visible mesh i, so the two frame lists must have the same order and
    // length.
    for (std::size_t i = 0; i < frame.visibleTransparent.size(); ++i) {
        const MeshItem& it = *frame.visibleTransparent[i];
        Item t{Item::MeshKind, it.material->GetRenderQueue(), depthOf(it.model.GetPosition()), 0,
               frame.transparentMeshBatches[i]};
        t.blend = it.material->GetBlendMode();
        items.push_back(t);
    }
    for (SpriteRenderer* sr : SpriteRenderer::All().Items()) {
        const auto& sprite = sr->GetSprite();
        if (!sprite) continue;
        // The cache gets the texture here, while the shared pointer is at hand. The item keeps a
        // raw pointer, so the texture must stay alive until Draw has used it.
        gpu.Texture(sprite->GetTexture());
        const Matrix4x4& m = sr->GetTransform().LocalToWorldMatrix();
        Vector2 size = sprite->GetSize(), pivot = sprite->GetPivot();
        // The pivot is a fraction of the size and lands on the object's origin: width 2 with pivot
        // 0.5 spans -1 to 1, with pivot 0 it spans 0 to 2.
        float x0 = -pivot.x * size.x, x1 = x0 + size.x, y0 = -pivot.y * size.y, y1 = y0 + size.y;
        // Swapping the edges mirrors the picture within the same rectangle, because the uvs stay
        // tied to the corner order. It also reverses the winding.
        if (sr->GetFlipX()) std::swap(x0, x1);
        if (sr->GetFlipY()) std::swap(y0, y1);
        Vector3 corners[4] = {m.MultiplyPoint3x4({x0, y0, 0}), m.MultiplyPoint3x4({x1, y0, 0}),
                              m.MultiplyPoint3x4({x1, y1, 0}), m.MultiplyPoint3x4({x0, y1, 0})};
        Item t{Item::DynamicKind,
               Material::QueueTransparent,
               depthOf(m.GetPosition()),
               sr->GetSortingOrder(),
               {}};
        t.firstVertex = firstVertex();
        PushQuad(vertices, corners, sprite->GetUvMin(), sprite->GetUvMax(), ToLinear(sr->GetColor()));
        t.vertexCount = 6;
        t.texture = sprite->GetTexture().get();
        t.blend = sr->IsAdditive() ? BlendMode::Additive : BlendMode::AlphaBlend;
        items.push_back(t);
    }
    for (SpriteMeshRenderer* mr : SpriteMeshRenderer::All().Items()) {
        const auto& verts = mr->Vertices();
        if (verts.size() < 3) continue;
        const Matrix4x4& m = mr->GetTransform().LocalToWorldMatrix();
        const auto& tex = mr->GetTexture() ? mr->GetTexture() : engine::Texture::White();
        gpu.Texture(tex);
        Item t{Item::DynamicKind,
               Material::QueueTransparent,
               depthOf(m.GetPosition()),
               mr->GetSortingOrder(),
               {}};
        t.firstVertex = firstVertex();
        // Drops an incomplete last triangle: 8 vertices draw as 6. A stray vertex would otherwise
        // shift the triangles of any item drawn from the same range.
        const std::size_t count = verts.size() - verts.size() % 3;
        for (std::size_t i = 0; i < count; ++i)
            PushVertex(vertices, m.MultiplyPoint3x4(verts[i].position), verts[i].uv.x, verts[i].uv.y,
                       ToLinear(verts[i].color));
        t.vertexCount = static_cast<int>(count);
        t.texture = tex.get();
        t.blend = BlendMode::AlphaBlend;
        items.push_back(t);
    }
    for (TrailRenderer* tr : TrailRenderer::All().Items()) {
        const auto& pts = tr->GetPoints();
        if (pts.empty()) continue;
        const Material& mat = *tr->GetMaterial();
        if (mat.GetMainTexture()) gpu.Texture(mat.GetMainTexture());
        const double now = Time::TimeSinceStart();
        const Vector3 head = tr->GetTransform().GetPosition();
        const std::size_t n = pts.size() + 1;  // the recorded points, then the head
        auto pointAt = [&](std::size_t i) { return i < pts.size() ? pts[i].position : head; };
        auto ageAt = [&](std::size_t i) {
            // The live head has age 0. A trail time of zero or less also gives 0 for every point,
            // which avoids the division and keeps the start width and colour throughout. With a
            // time of 2, a point born 0.5 seconds ago has age 0.25.
            if (i >= pts.size() || tr->time <= 0) return 0.0f;
            return Mathf::Clamp01(static_cast<float>((now - pts[i].birth) / tr->time));
        };
        if (n < 2) continue;
        Item t{Item::DynamicKind, mat.GetRenderQueue(), depthOf(head), 0, {}};
        t.firstVertex = firstVertex();
        const Color tint = ToLinear(mat.GetColor());
        Vector3 prevL, prevR;
        Color prevC;
        for (std::size_t i = 0; i < n; ++i) {
            Vector3 p = pointAt(i);
            // The direction runs from the previous point to the next, which smooths the joints;
            // the two ends use their single neighbour.
            Vector3 tangent = pointAt(std::min(i + 1, n - 1)) - pointAt(i > 0 ? i - 1 : 0);
            // Crossing with the camera's forward axis spreads the ribbon across the view, so its
            // geometry has to be rebuilt for each camera.
            Vector3 side = Vector3::Cross(tangent, camFwd).Normalized();
            float age = ageAt(i);  // 0 at the head, 1 at the tail
            float width = Mathf::LerpUnclamped(tr->startWidth, tr->endWidth, age);
            Color c = ToLinear(Color::LerpUnclamped(tr->startColor, tr->endColor, age)) * tint;
            Vector3 l = p - side * (width * 0.5f), r = p + side * (width * 0.5f);
            // Each point after the first closes a segment of two triangles with the previous edge
            // pair, so 4 points give 18 vertices. The u coordinate runs from 0 at the first
            // recorded point to 1 at the head.
            if (i > 0) {
                const float u0 = static_cast<float>(i - 1) / (n - 1), u1 = static_cast<float>(i) / (n - 1);
                PushVertex(vertices, prevL, u0, 0, prevC);
                PushVertex(vertices, prevR, u0, 1, prevC);
                PushVertex(vertices, r, u1, 1, c);
                PushVertex(vertices, prevL, u0, 0, prevC);
                PushVertex(vertices, r, u1, 1, c);
                PushVertex(vertices, l, u1, 0, c);
            }
            prevL = l;
            prevR = r;
            prevC = c;
        }
        t.vertexCount = firstVertex() - t.firstVertex;
        t.texture = mat.GetMainTexture().get();
        // An opaque material would ignore alpha and show no fade, so trails fall back to alpha
        // blending.
        t.blend = mat.GetBlendMode() == BlendMode::Opaque ? BlendMode::AlphaBlend : mat.GetBlendMode();
        items.push_back(t);
    }
    for (ParticleSystem* ps : ParticleSystem::All().Items()) {
        const auto& particles = ps->GetParticles();
        if (particles.empty()) continue;
        const Material& mat = *ps->GetMaterial();
        const ParticleTextureSheet& sheet = ps->GetTextureSheet();
        const int frames = sheet.GetSpriteCount();
        const bool local = ps->simulationSpace == ParticleSimulationSpace::Local;
        const Matrix4x4& m = ps->GetTransform().LocalToWorldMatrix();
        // Only the x scale is used, so particles stay square under a non-uniform scale.
        // World-space particles ignore the transform here and in their positions.
        const float scale = local ? ps->GetTransform().GetLossyScale().x : 1.0f;
        const Color tint = ToLinear(mat.GetColor());
        // The end colour is not converted, because it is used as a factor on the linear start
        // colour rather than as a colour of its own.
        const Color start = ToLinear(ps->startColor), end = ps->endColor;
        // One run per texture: sheet frames on one atlas draw together.
        const Texture* runTexture = nullptr;
        Item t{Item::DynamicKind, mat.GetRenderQueue(), depthOf(m.GetPosition()), 0, {}};
        t.blend = mat.GetBlendMode() == BlendMode::Opaque ? BlendMode::Additive : mat.GetBlendMode();
        // Pushes a copy of t, so the next run can reuse the same variable. Runs of one system
        // share queue and distance and keep their order through the sequence number.
        auto closeRun = [&] {
            t.vertexCount = firstVertex() - t.firstVertex;
            if (t.vertexCount > 0) items.push_back(t);
        };
        particleOrder.clear();
        for (int i = 0; i < static_cast<int>(particles.size()); ++i) particleOrder.push_back(i);
        auto textureOf = [&](int i) -> const Texture* {
            if (frames == 0)
                return mat.GetMainTexture() ? mat.GetMainTexture().get() : SoftDotTexture().get();
            return sheet.GetSprite(std::clamp(particles[i].frame, 0, frames - 1))->GetTexture().get();
        };
        // With at most one frame there is one texture and nothing to group. The index breaks ties
        // because std::sort is not stable, and particles sharing a texture should keep their list
        // order.
        if (frames > 1)
            std::sort(particleOrder.begin(), particleOrder.end(), [&](int a, int b) {
                const Texture *ta = textureOf(a), *tb = textureOf(b);
                return ta != tb ? std::less<>()(ta, tb) : a < b;
            });
        t.firstVertex = firstVertex();
        bool first = true;
        for (int i : particleOrder) {
            const Particle& p = particles[static_cast<std::size_t>(i)];
            const Texture* tex = textureOf(i);
            // The finished run must be closed before t takes the new start and texture. The first
            // flag opens the initial run whatever texture it has.
            if (first || tex != runTexture) {
                if (!first) closeRun();
                t.firstVertex = firstVertex();
                t.texture = tex;
                runTexture = tex;
                first = false;
            }
            Vector2 uvMin{0, 0}, uvMax{1, 1};
            if (frames > 0) {
                const auto& spr = sheet.GetSprite(std::clamp(p.frame, 0, frames - 1));
                gpu.Texture(spr->GetTexture());
                uvMin = spr->GetUvMin();
                uvMax = spr->GetUvMax();
            } else {
                gpu.Texture(mat.GetMainTexture() ? mat.GetMainTexture() : SoftDotTexture());
            }
            float life = Mathf::Clamp01(p.age / p.lifetime);
            // Fades from the start colour to start times end: with alphas 1 and 0 and life 0.25,
            // alpha is 0.75 before the tint.
            Color c = Color::LerpUnclamped(start, start * end, life) * tint;
            // The unlit shader clamps rgb but not alpha, so alpha is limited here.
            c.a = Mathf::Clamp01(c.a);
            // This is half the edge length: size 2, end multiplier 0.5, life 0.5 and scale 1 give
            // 2 * 0.75 * 0.5 = 0.75.
            float size = p.size * Mathf::LerpUnclamped(1, ps->endSizeMultiplier, life) * scale * 0.5f;
            Vector3 centre = local ? m.MultiplyPoint3x4(p.position) : p.position;
            float rad = p.rotation * Mathf::Deg2Rad, cs = std::cos(rad) * size, sn = std::sin(rad) * size;
            // The half size is already in cs and sn, so ax and ay are half edges turned within the
            // camera plane. At 90 degrees ax points along the camera's up and ay along its left.
            Vector3 ax = camRight * cs + camUp * sn, ay = camUp * cs - camRight * sn;
            Vector3 corners[4] = {centre - ax - ay, centre + ax - ay, centre + ax + ay, centre - ax + ay};
            PushQuad(vertices, corners, uvMin, uvMax, c);
        }
        closeRun();
    }
    // Back to front within each queue; sorting order breaks ties between sprites.
    for (std::size_t i = 0; i < items.size(); ++i) items[i].sequence = static_cast<int>(i);
    // Sorting order matters only at exactly equal distance. The sequence number makes the order
    // total, so full ties keep collection order and do not flicker between frames.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.distance != b.distance) return a.distance > b.distance;
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
}

}  // namespace engine::detail

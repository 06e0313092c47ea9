/*
 * Sends throwaway draws through the renderer's own programs. WarmUp uploads sample textures and a
 * covering triangle through the GPU cache, draws once into a depth-only texture, then repeats the
 * mesh, unlit and overlay draws on a multisampled target, if the scene uses one, and on a
 * single-sampled one. The mesh and unlit helpers take the bound target and its viewport as given
 * from WarmTarget::Bind, and switch blending and the stencil test off and depth writes on again
 * for whatever follows. The blits run last, since they change the framebuffer bindings and copy
 * what the draws left.
 */
#include "engine/render/detail/GlWarmUp.h"

#include <epoxy/gl.h>

#include <optional>

#include "engine/render/Mesh.h"
#include "engine/render/detail/GlRendererState.h"

namespace engine::detail {

namespace {

// Not a power of two, as the window and the scene target are not: the rasteriser builds its texture reads
// (and so its blits) for each kind of size.
constexpr int TargetSize = 6;

// A square colour and depth-stencil target that owns its GL objects. The names are created by the
// member initialisers, so the constructor body can give them storage and attach them.
struct WarmTarget {
    GlFramebuffer fbo = GlFramebuffer::Create();
    GlRenderbuffer color = GlRenderbuffer::Create(), depth = GlRenderbuffer::Create();
    WarmTarget(int samples, int size) {
        RenderbufferStorage(color, samples, GL_RGBA8, size, size);
        RenderbufferStorage(depth, samples, GL_DEPTH24_STENCIL8, size, size);
        AttachRenderbuffers(fbo, color, depth, "warm-up target", size, size);
    }
    void Bind(int size) const {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo.Get());
        glViewport(0, 0, size, size);
        // glClear obeys the colour, depth and stencil write masks, so all three are opened first;
        // a mask left closed by an earlier pass would keep old contents in the target.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
};

// One triangle over the whole target, in clip space: drawn with identity matrices.
std::shared_ptr<Mesh> CoverMesh() {
    auto mesh = std::make_shared<Mesh>("warm-up");
    // The long edge from (-1, 3) to (3, -1) passes through (1, 1), so the whole clip square lies
    // inside. Texture coordinates run to 2 at the far corners and therefore reach exactly 1 at the
    // target's edge.
    mesh->SetData({{-1, -1, 0}, {-1, 3, 0}, {3, -1, 0}}, {}, {{0, 0}, {0, 2}, {2, 0}}, {}, {0, 1, 2});
    return mesh;
}

// The caller must have made p current, because glUniformMatrix4fv writes to the program in use.
// The mesh's vertex array must already hold its per-instance attributes; one instance is drawn
// from them.
void DrawMesh(const GpuMesh& mesh, const Program& p) {
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, Matrix4x4::Identity().m.data());
    glBindVertexArray(mesh.vao.Get());
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, 1);
}

void SetBlend(bool on, bool additive) {
    if (!on) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // Additive blending keeps the target's alpha, the other mode accumulates coverage: source
    // alpha 0.5 over target alpha 0.5 leaves 0.5 when additive and 0.5 + 0.5 * 0.5 = 0.75
    // otherwise.
    if (additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// The camera passes' mesh programs: opaque and blended lit meshes, the outline's stencil mark and hull, and
// the blended unlit quads of sprites, trails and particles.
void WarmMeshPrograms(GlRenderer::State& s, const GpuMesh& mesh, GLuint instances,
                      const std::vector<GpuTexture*>& textures) {
    const LitLighting lighting = s.shadow.Lighting();
    for (const Program& p : s.lit.lit) {
        glUseProgram(p.id.Get());
        glUniform1i(p.tex, 0);
        glUniform1i(p.shadow, 1);
    }
    // The shadow map goes on unit 1, then unit 0 is made active again so that the texture binds in
    // the loop below replace the colour texture and not the shadow map.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, lighting.shadowTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(mesh.vao.Get());
    // Attribute pointers are stored in the bound vertex array, so this must follow the bind;
    // DrawMesh later picks them up by binding the same array.
    SetInstanceAttributes(instances, 0);
    glEnable(GL_DEPTH_TEST);
    // The same triangle is drawn again and again at one depth. GL_LEQUAL lets the repeats pass
    // where GL_LESS would reject everything after the first.
    glDepthFunc(GL_LEQUAL);
    // The covering triangle winds clockwise, which counts as a back face under GL's default, so
    // culling would drop it.
    glDisable(GL_CULL_FACE);
    glUseProgram(s.lit.lit[0].id.Get());
    DrawMesh(mesh, s.lit.lit[0]);
    glUseProgram(s.lit.lit[1].id.Get());
    for (const GpuTexture* t : textures) {
        glBindTexture(GL_TEXTURE_2D, t->texture.Get());
        DrawMesh(mesh, s.lit.lit[1]);
    }
    // Transparent meshes: the plain program, blended, over depth they do not write.
    glDepthMask(GL_FALSE);
    for (const bool additive : {false, true}) {
        SetBlend(true, additive);
        glUseProgram(s.lit.lit[0].id.Get());
        DrawMesh(mesh, s.lit.lit[0]);
    }
    SetBlend(false, false);
    glDepthMask(GL_TRUE);

    // As DrawOutlines: the mark without colour or depth test, then the hull where it is not.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    // With the depth test off a fragment counts as passing it, so the third operation applies and
    // writes the reference 1 over the 0 that Bind cleared to. The hull's GL_NOTEQUAL test then
    // accepts only pixels without that 1.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(s.depth.id.Get());
    DrawMesh(mesh, s.depth);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glUseProgram(s.outline.id.Get());
    DrawMesh(mesh, s.outline);
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
}

void WarmShadowMap(GlRenderer::State& s, const GpuMesh& mesh) {
    GlTexture map = GlTexture::Create();
    glBindTexture(GL_TEXTURE_2D, map.Get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, TargetSize, TargetSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    GlFramebuffer fbo = GlFramebuffer::Create();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.Get(), 0);
    // There is no colour attachment, so drawing and reading of colour are both switched off; some
    // GL versions call the framebuffer incomplete otherwise.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    // Failure here only skips the depth draw: WarmUp carries on, and its targets bind their own
    // framebuffers.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return;
    glViewport(0, 0, TargetSize, TargetSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    StreamBuffer models;
    const Matrix4x4 identity = Matrix4x4::Identity();
    // One instance's worth of floats is read straight out of the matrix, so ShadowInstanceFloats
    // must not exceed its 16 elements.
    models.Upload(identity.m.data(), static_cast<GLsizeiptr>(sizeof(float) * ShadowInstanceFloats));
    glBindVertexArray(mesh.vao.Get());
    SetModelAttributes(models.buffer.Get(), 0);
    glEnable(GL_DEPTH_TEST);
    glUseProgram(s.depth.id.Get());
    DrawMesh(mesh, s.depth);
}

void WarmUnlit(GlTransparentPass& transparent, const std::vector<GpuTexture*>& textures) {
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    // Two blend modes times each texture: with the five kinds of WarmUpTextures that is ten quads
    // per target.
    for (const bool additive : {false, true}) {
        SetBlend(true, additive);
        for (const GpuTexture* t : textures) transparent.WarmUp(t->texture.Get());
    }
    SetBlend(false, false);
    glDepthMask(GL_TRUE);
}

// The frame's blits: a multisampled scene resolved, a scene below full scale stretched with and without its
// depth, copies between pictures, and the picture shown in the window.
void WarmBlits(const WarmTarget* multisampled, const WarmTarget& single) {
    // Copies need a second picture, because a blit whose source and destination overlap in the
    // same image is undefined.
    const WarmTarget other(0, TargetSize);
    const int n = TargetSize;
    auto blit = [](GLuint from, GLuint to, int fromSize, int toSize, GLbitfield what, GLenum filter) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
        glBlitFramebuffer(0, 0, fromSize, fromSize, 0, 0, toSize, toSize, what, filter);
    };
    const GLbitfield depth = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    if (multisampled) {
        // Resolving a multisampled picture requires source and destination rectangles of the same
        // size, so both of these go n to n.
        blit(multisampled->fbo.Get(), single.fbo.Get(), n, n, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
             GL_NEAREST);
        blit(multisampled->fbo.Get(), single.fbo.Get(), n, n, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // A 3 x 3 corner is stretched to 6 x 6. Colour and depth go separately because GL accepts only
    // GL_NEAREST for depth and stencil, while the colour here is filtered.
    blit(single.fbo.Get(), other.fbo.Get(), n / 2, n, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    blit(single.fbo.Get(), other.fbo.Get(), n / 2, n, depth, GL_NEAREST);
    blit(single.fbo.Get(), other.fbo.Get(), n, n, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    blit(single.fbo.Get(), other.fbo.Get(), n, n, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    blit(other.fbo.Get(), 0, 1, 1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

}  // namespace

std::vector<std::shared_ptr<Texture>> WarmUpTextures() {
    struct Kind {
        int size;
        TextureFilter filter;
        bool srgb;
        TextureFormat format;
    };
    // Art in sRGB, with and without mip levels and at odd sizes; the glyph pages' one-channel field.
    const Kind kinds[] = {{4, TextureFilter::Trilinear, true, TextureFormat::Rgba8},
                          {6, TextureFilter::Trilinear, true, TextureFormat::Rgba8},
                          {4, TextureFilter::Bilinear, true, TextureFormat::Rgba8},
                          {6, TextureFilter::Bilinear, true, TextureFormat::Rgba8},
                          {4, TextureFilter::Bilinear, false, TextureFormat::R8}};
    std::vector<std::shared_ptr<Texture>> out;
    for (const Kind& k : kinds) {
        const std::size_t channels = k.format == TextureFormat::R8 ? 1 : 4;
        // Every byte is 255, so the RGBA kinds are opaque white. The byte count must match size
        // and format: 6 * 6 * 4 = 144 for the larger RGBA kind, 4 * 4 * 1 = 16 for R8.
        auto t = std::make_shared<Texture>(
            k.size, k.size,
            std::vector<std::uint8_t>(static_cast<std::size_t>(k.size) * k.size * channels, 255), k.format);
        t->SetFilter(k.filter);
        t->SetSrgb(k.srgb);
        out.push_back(std::move(t));
    }
    return out;
}

void WarmUp(GlRenderer::State& s, const GlRenderer::OverlayWarmUp& overlay) {
    const std::vector<std::shared_ptr<Texture>> textures = WarmUpTextures();
    std::vector<GpuTexture*> uploaded;
    for (const auto& t : textures) uploaded.push_back(s.gpu.Texture(t));
    const std::shared_ptr<Mesh> mesh = CoverMesh();
    const GpuMesh& gpuMesh = *s.gpu.Mesh(mesh);
    StreamBuffer instances;
    std::vector<float> instance;
    WriteInstance(instance, Matrix4x4::Identity(), Color::White(), Color::Clear(), true);
    instances.Upload(instance.data(), static_cast<GLsizeiptr>(instance.size() * sizeof(float)));
    // Lets the overlay turn a texture into its GL name through the same cache, with the white
    // texture standing in when the cache has none to give.
    const GlRenderer::TextureName textureName = [&s](const std::shared_ptr<Texture>& t) -> unsigned {
        const GpuTexture* g = s.gpu.Texture(t);
        return g ? g->texture.Get() : s.gpu.White();
    };

    WarmShadowMap(s, gpuMesh);
    // The scene's sample count, and single-sampled for the pictures and the UI drawn below full scale.
    const WarmTarget single(0, TargetSize);
    std::optional<WarmTarget> multisampled;
    if (s.targetSamples > 0) multisampled.emplace(s.targetSamples, TargetSize);
    const WarmTarget* scene = multisampled ? &*multisampled : &single;
    // With 4 samples this visits the multisampled target and then the single one; with 0 the first
    // entry is null and only the single one is drawn. Either way exactly one visited target equals
    // scene, so the opaque cache is warmed once.
    for (const WarmTarget* target : {multisampled ? scene : nullptr, &single}) {
        if (!target) continue;
        target->Bind(TargetSize);
        WarmMeshPrograms(s, gpuMesh, instances.buffer.Get(), uploaded);
        WarmUnlit(s.transparent, uploaded);
        if (target == scene) s.opaqueCache.WarmUp(target->fbo.Get(), TargetSize);
        if (overlay) {
            // Binding again restores viewport and write masks and clears the target, so the
            // overlay starts from the same state whether or not the opaque cache ran just before.
            target->Bind(TargetSize);
            overlay(textures, TargetSize, TargetSize, textureName);
        }
    }
    WarmBlits(multisampled ? &*multisampled : nullptr, single);

    // The targets and the instance buffer are locals that end with this function, so the bindings
    // are reset before they go.
    glBindVertexArray(0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine::detail

/*
 * Turns finished draw lists into OpenGL draw calls, with one shader program and one vertex buffer
 * shared by them all. Begin builds the GL objects on first use and sets the blend and depth state,
 * DrawList uploads a list's vertices and draws its batches in order, and End undoes part of that
 * state. Draw, WarmUp and DrawToImage are the ways in; DrawToImage wraps Draw in a framebuffer of
 * its own. Texture names come from the caller's callback or, without one, from a cache kept in
 * State. DrawList relies on the program and vertex array that Begin binds, so it must run between
 * a successful Begin and End.
 */
#include "engine/ui/UiRenderPass.h"

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/detail/GlObjects.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The three attribute locations must match the indices given to glVertexAttribPointer in
// State::Init, which reads them from UiVertex's position, uv and color.
const char* const VertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Mode 0: an image; uEncode turns a GPU-decoded (linear) sRGB texture back to the gamma values UI art is
// blended in. Mode 1: a distance field in red, 0.5 at the glyph's edge; the outline widens the shape by
// uOutlineWidth of the field's reach and the face is drawn over it.
const char* const FragmentSource = R"(#version 330 core
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uMode;
uniform int uEncode;
uniform vec4 uOutlineColor;
uniform float uOutlineWidth;
uniform float uSoftness;
uniform vec4 uFaceColor;
out vec4 fragColor;
void main() {
    if (uMode != 1) {
        vec4 tex = texture(uTex, vUv);
        if (uEncode == 1) tex.rgb = pow(tex.rgb, vec3(1.0 / 2.2));
        // Rec. 601 weights on the encoded values, as the art was painted.
        if (uMode == 2) tex.rgb = vec3(dot(tex.rgb, vec3(0.299, 0.587, 0.114)));
        fragColor = tex * vColor;
        return;
    }
    float d = texture(uTex, vUv).r;
    float w = max(fwidth(d) * 0.75, 0.001) + uSoftness * 0.5;
    vec4 face = vColor * uFaceColor;
    float faceCover = smoothstep(0.5 - w, 0.5 + w, d);
    if (uOutlineWidth <= 0.0) {
        fragColor = vec4(face.rgb, face.a * faceCover);
        return;
    }
    float edge = 0.5 - uOutlineWidth * 0.5;
    float outlineCover = smoothstep(edge - w, edge + w, d);
    vec4 outline = vec4(uOutlineColor.rgb, uOutlineColor.a * vColor.a);
    vec4 c = mix(outline, face, faceCover);
    fragColor = vec4(c.rgb, c.a * outlineCover);
}
)";

// One cached upload. A texture whose version differs from the stored one is uploaded again under
// the same GL name.
struct OwnTexture {
    std::weak_ptr<Texture> owner;
    std::uint64_t version = 0;
    detail::GlTexture name;
};

}  // namespace

// Created empty with the pass, so constructing a UiRenderPass makes no GL objects; Init fills it
// at the first Begin.
struct UiRenderPass::State {
    bool initialised = false;
    detail::GlProgram program;  // empty when the shaders do not build: the pass then draws nothing
    detail::GlVertexArray vao;
    detail::GlBuffer vbo;
    detail::GlTexture white;
    GLint viewProj = -1, tex = -1, mode = -1, encode = -1, outlineColor = -1, outlineWidth = -1,
          softness = -1, faceColor = -1;
    // Keyed by texture id and used only when Draw or WarmUp is called without a textureName.
    std::unordered_map<std::uint64_t, OwnTexture> own;

    void Init() {
        if (initialised) return;
        // Set before the build is tried, so a failing shader is logged once and not compiled again
        // every frame.
        initialised = true;
        std::string error;
        program = detail::LinkProgram({VertexSource}, {FragmentSource}, error);
        if (!program) {
            Log::Format("UiRenderPass: {}; the UI will not be drawn", error);
            return;
        }
        const GLuint id = program.Get();
        viewProj = glGetUniformLocation(id, "uViewProj");
        tex = glGetUniformLocation(id, "uTex");
        mode = glGetUniformLocation(id, "uMode");
        encode = glGetUniformLocation(id, "uEncode");
        outlineColor = glGetUniformLocation(id, "uOutlineColor");
        outlineWidth = glGetUniformLocation(id, "uOutlineWidth");
        softness = glGetUniformLocation(id, "uSoftness");
        faceColor = glGetUniformLocation(id, "uFaceColor");
        vao = detail::GlVertexArray::Create();
        vbo = detail::GlBuffer::Create();
        // The vertex array records the attribute layout together with the buffer bound here.
        // DrawList later replaces that buffer's storage but keeps its name, so the layout needs no
        // second setup.
        glBindVertexArray(vao.Get());
        glBindBuffer(GL_ARRAY_BUFFER, vbo.Get());
        const GLsizei stride = sizeof(UiVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, color)));
        glBindVertexArray(0);
        white = detail::MakeWhiteTexture();
    }

    // Uploads into this pass's own cache, for drawing without a renderer.
    GLuint Own(const std::shared_ptr<Texture>& t) {
        if (!t || t->IsRenderTexture())
            return white.Get();  // a render texture lives in a renderer's cache only
        // A texture seen for the first time gets an empty entry here; its name tests false, so the
        // code goes on to create and upload it.
        OwnTexture& o = own[t->GetId()];
        if (o.name && o.version == t->GetVersion()) return o.name.Get();
        if (!o.name) o.name = detail::GlTexture::Create();
        o.owner = t;
        o.version = t->GetVersion();
        // UploadPixels is handed no GL name, so the texture has to be bound before the call.
        glBindTexture(GL_TEXTURE_2D, o.name.Get());
        detail::UploadPixels(*t);
        return o.name.Get();
    }
};

UiRenderPass::UiRenderPass() : state(std::make_unique<State>()) {}

// Defined here because State is incomplete in the header and unique_ptr needs the full type to
// delete it.
UiRenderPass::~UiRenderPass() = default;

// Uploads the whole list once and draws each batch as a range of it. An empty list returns before
// any GL call.
void UiRenderPass::DrawList(const UiDrawList& list, int width, int height, const TextureName& textureName) {
    State& s = *state;
    if (list.vertices.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo.Get());
    const auto bytes = static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex));
    // Fresh storage of the list's own size: the driver keeps every list's until the frame is drawn, so
    // storage the size of the largest list would be held once per list.
    glBufferData(GL_ARRAY_BUFFER, bytes, list.vertices.data(), GL_STREAM_DRAW);
    // An overlay list is already in pixels with the origin at the bottom left: at width 800, x =
    // 400 lands in the middle. The wide depth range keeps elements that are tilted or moved along
    // z from being cut off.
    const Matrix4x4 vp = list.overlay ? Matrix4x4::Ortho(0, static_cast<float>(width), 0,
                                                         static_cast<float>(height), -100000, 100000)
                                      : list.viewProjection;
    glUniformMatrix4fv(s.viewProj, 1, GL_FALSE, vp.m.data());
    for (const UiDrawBatch& b : list.batches) {
        if (b.clipped) {
            // A batch clipped to nothing is skipped. glScissor also rejects a negative size with
            // an error, which would leave the previous batch's rectangle in force.
            if (b.clip.width <= 0 || b.clip.height <= 0) continue;
            glEnable(GL_SCISSOR_TEST);
            // Adding 0.5 before the cast rounds the size to the nearest pixel: a width of 99.6
            // becomes 100, where a bare cast would give 99.
            glScissor(static_cast<GLint>(b.clip.x), static_cast<GLint>(b.clip.y),
                      static_cast<GLsizei>(b.clip.width + 0.5f), static_cast<GLsizei>(b.clip.height + 0.5f));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glActiveTexture(GL_TEXTURE0);
        // Without a texture the white one is sampled, so the shader's product of texel and vertex
        // colour is the plain vertex colour.
        const GLuint name =
            !b.texture ? s.white.Get() : (textureName ? textureName(b.texture) : s.Own(b.texture));
        // Bound after the name is known, because finding it may upload a texture and change the
        // binding.
        glBindTexture(GL_TEXTURE_2D, name);
        const bool sdf = b.material == UiMaterial::SdfText;
        glUniform1i(s.mode, sdf ? 1 : b.material == UiMaterial::Grayscale ? 2 : 0);
        // Sampling an sRGB texture yields linear values, so the shader raises a linear 0.5 to
        // about 0.73. Render textures are drawn with the values they hold.
        glUniform1i(s.encode, b.texture && b.texture->IsSrgb() && !b.texture->IsRenderTexture() ? 1 : 0);
        // Only mode 1 reads these uniforms, so the values an earlier text left behind do not
        // affect images.
        if (sdf) {
            glUniform4f(s.outlineColor, b.sdf.outlineColor.r, b.sdf.outlineColor.g, b.sdf.outlineColor.b,
                        b.sdf.outlineColor.a);
            glUniform1f(s.outlineWidth, b.sdf.outlineWidth);
            glUniform1f(s.softness, b.sdf.softness);
            glUniform4f(s.faceColor, b.sdf.faceColor.r, b.sdf.faceColor.g, b.sdf.faceColor.b,
                        b.sdf.faceColor.a);
        }
        glDrawArrays(GL_TRIANGLES, b.firstVertex, b.vertexCount);
        // Counted after the clip check, so batches clipped to nothing are not included.
        ++drawCalls;
    }
    // An active scissor also limits glClear, so the last batch's rectangle must not outlive the
    // list.
    glDisable(GL_SCISSOR_TEST);
}

// Resets the draw-call count even when it returns false, so a pass that cannot draw reports 0.
// After false the caller must not go on to DrawList or End.
bool UiRenderPass::Begin(int width, int height) {
    State& s = *state;
    s.Init();
    drawCalls = 0;
    if (!s.program) return false;
    glViewport(0, 0, width, height);
    glUseProgram(s.program.Get());
    // Sampler unit 0 matches the GL_TEXTURE0 that DrawList makes active before binding.
    glUniform1i(s.tex, 0);
    glBindVertexArray(s.vao.Get());
    // Elements mirrored by a negative scale or seen from behind wind the other way and must still
    // show.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in the target: alpha 0.5 over an empty
    // pixel stores 0.5, where the colour factors would store 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Without depth writes, overlapping translucent quads cannot hide one another; the order in
    // the list decides what is on top.
    glDepthMask(GL_FALSE);
    // World texts stand in the scene: what is in front of them hides them.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    return true;
}

// Depth writes go back on because glClear obeys the depth mask: left off, the next depth clear
// would do nothing. The depth test stays as the caller of End left it.
void UiRenderPass::End() {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
}

// World texts come first, while Begin's depth test is still on. It is then switched off, so
// canvases cover the scene and each other purely by list order.
void UiRenderPass::Draw(const UiSystem& ui, int width, int height, const TextureName& textureName) {
    if (!Begin(width, height)) return;
    DrawList(ui.GetWorldTextList(), width, height, textureName);
    glDisable(GL_DEPTH_TEST);
    for (const UiDrawList* list : ui.GetDrawLists()) DrawList(*list, width, height, textureName);
    End();
}

// Goes through the same Begin and DrawList as real drawing, so the GL state matches. It therefore
// also overwrites the draw-call count.
void UiRenderPass::WarmUp(const std::vector<std::shared_ptr<Texture>>& textures, int width, int height,
                          const TextureName& textureName) {
    if (!Begin(width, height)) return;
    UiDrawList list;
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    // The long edge passes through (w, h), so this one triangle covers the whole width x height
    // rectangle, and its texture coordinates run from 0 to 1 across it.
    for (const UiVertex& v :
         {UiVertex{{0, 0, 0}, {0, 0}, Color::White()}, UiVertex{{0, 2 * h, 0}, {0, 2}, Color::White()},
          UiVertex{{2 * w, 0, 0}, {2, 0}, Color::White()}})
        list.vertices.push_back(v);
    // Every batch here reuses the same three vertices; only the texture differs.
    list.batches.push_back({nullptr, UiMaterial::Image, {}, false, {}, 0, 3});
    for (const auto& t : textures) list.batches.push_back({t, UiMaterial::Image, {}, false, {}, 0, 3});
    // Depth-tested as world texts, then as the canvases.
    DrawList(list, width, height, textureName);
    glDisable(GL_DEPTH_TEST);
    DrawList(list, width, height, textureName);
    End();
}

// Returns nothing for a size of zero or less or an incomplete target. If the shaders did not
// build, Draw returns early and the image shows only the background.
std::optional<Image> UiRenderPass::DrawToImage(const UiSystem& ui, int width, int height,
                                               const Color& background) {
    if (width <= 0 || height <= 0) return std::nullopt;
    const detail::GlFramebuffer fbo = detail::GlFramebuffer::Create();
    const detail::GlRenderbuffer color = detail::GlRenderbuffer::Create();
    const detail::GlRenderbuffer depth = detail::GlRenderbuffer::Create();
    glBindRenderbuffer(GL_RENDERBUFFER, color.Get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth.Get());
    // World texts are depth-tested, so the target needs a depth buffer of its own, cleared below
    // before they are drawn.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.Get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color.Get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth.Get());
    std::optional<Image> out;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glViewport(0, 0, width, height);
        glClearColor(background.r, background.g, background.b, background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Draw(ui, width, height);
        // Reads from the bound framebuffer, so it must come before the binding is reset.
        out = detail::ReadPixels(width, height);
    } else {
        Log::Format("UiRenderPass: a {}x{} offscreen target is incomplete", width, height);
    }
    // Leaves framebuffer 0 bound, not the one bound before the call; a caller drawing elsewhere
    // has to bind its target again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return out;
}

}  // namespace engine

/*
 * Wraps the raw OpenGL calls for making and deleting objects, building shader programs, filling
 * textures and reading a frame back. These functions work on the current context, so one must
 * exist before any call. Several act on whatever is bound: UploadPixels and SetSampling change the
 * texture on the active unit, and ReadPixels reads the bound framebuffer. Shader errors go back to
 * the caller as text, while an incomplete framebuffer is only logged.
 */
#include "engine/render/detail/GlObjects.h"

#include <cstring>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/detail/MipChain.h"

namespace engine::detail {

// GL ignores the name 0 in all of these calls, so deleting an empty handle does nothing.
void DeleteGlObject(GlKind kind, GLuint name) {
    switch (kind) {
        case GlKind::Texture:
            glDeleteTextures(1, &name);
            break;
        case GlKind::Buffer:
            glDeleteBuffers(1, &name);
            break;
        case GlKind::VertexArray:
            glDeleteVertexArrays(1, &name);
            break;
        case GlKind::Framebuffer:
            glDeleteFramebuffers(1, &name);
            break;
        case GlKind::Renderbuffer:
            glDeleteRenderbuffers(1, &name);
            break;
        case GlKind::Program:
            glDeleteProgram(name);
            break;
    }
}

// For kinds other than Program this merely reserves a name; the object itself comes into being
// when it is first bound.
GLuint CreateGlObject(GlKind kind) {
    GLuint name = 0;
    switch (kind) {
        case GlKind::Texture:
            glGenTextures(1, &name);
            break;
        case GlKind::Buffer:
            glGenBuffers(1, &name);
            break;
        case GlKind::VertexArray:
            glGenVertexArrays(1, &name);
            break;
        case GlKind::Framebuffer:
            glGenFramebuffers(1, &name);
            break;
        case GlKind::Renderbuffer:
            glGenRenderbuffers(1, &name);
            break;
        case GlKind::Program:
            name = glCreateProgram();
            break;
    }
    return name;
}

namespace {

GLuint CompileStage(GLenum type, const std::vector<const char*>& parts, std::string& error) {
    const GLuint shader = glCreateShader(type);
    // GL joins the parts into one source text, so shared snippets can be put together without
    // copying. Null lengths mean that each part must end in a zero byte, and a #version line has
    // to come in the first part.
    glShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.data(), nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    // A longer log is cut to fit, and GL ends it with a zero byte.
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error =
        fmt::format("{} shader compile failed: {}", type == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

// Returns an empty program and fills error on failure; on success error is left untouched. The
// vertex stage is compiled first, so if both stages are broken, only its message is reported.
GlProgram LinkProgram(const std::vector<const char*>& vertexParts,
                      const std::vector<const char*>& fragmentParts, std::string& error) {
    const GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexParts, error);
    if (!vs) return {};
    const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragmentParts, error);
    if (!fs) {
        glDeleteShader(vs);
        return {};
    }
    GlProgram program = GlProgram::Create();
    glAttachShader(program.Get(), vs);
    glAttachShader(program.Get(), fs);
    glLinkProgram(program.Get());
    // Attached shaders are merely marked for deletion here and go when the program does. Doing it
    // before the status check covers both outcomes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program.Get(), GL_LINK_STATUS, &ok);
    if (ok) return program;
    char log[2048] = {};
    glGetProgramInfoLog(program.Get(), sizeof log, nullptr, log);
    error = fmt::format("shader link failed: {}", log);
    return {};
}

void RenderbufferStorage(const GlRenderbuffer& rb, int samples, GLenum format, int w, int h) {
    glBindRenderbuffer(GL_RENDERBUFFER, rb.Get());
    // Replaces any earlier storage, whose contents are lost. The colour and depth buffers of one
    // framebuffer need the same sample count, or it will be incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
}

// Leaves fbo bound. The depth buffer needs a combined depth and stencil format, as it is attached
// to both points at once. The name and size serve the log message only.
void AttachRenderbuffers(const GlFramebuffer& fbo, const GlRenderbuffer& color, const GlRenderbuffer& depth,
                         const char* what, int w, int h) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.Get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color.Get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth.Get());
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Format("GlRenderer: the {}x{} {} is incomplete", w, h, what);
}

GlTexture MakeWhiteTexture() {
    GlTexture white = GlTexture::Create();
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, white.Get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // GL's default minifying filter expects mip levels; with this single level the texture would
    // be incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return white;
}

// The caller binds the target texture first. Pixels are restored before they are read and released
// only after the last level is uploaded, because the first halving still reads them.
void UploadPixels(Texture& t) {
    t.RestorePixels();
    // Rows are tightly packed. At the default alignment of 4, GL would step 8 bytes for each row
    // of a 5-pixel R8 texture instead of 5.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Single-channel textures get no mip levels, whatever their filter, and hold plain values with
    // no sRGB conversion.
    if (t.GetFormat() == TextureFormat::R8) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.GetWidth(), t.GetHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     t.GetPixels().data());
        SetSampling(t, false);
        t.ReleasePixels();
        return;
    }
    // With the sRGB format the sampler converts colours to linear by itself, so shaders need not
    // decode these textures.
    const GLint format = t.IsSrgb() ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, format, t.GetWidth(), t.GetHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t.GetPixels().data());
    const bool mips = t.GetFilter() == TextureFilter::Trilinear;
    if (mips) {
        // Each level is made from the one above, so two buffers take turns.
        MipLevel levels[2];
        const std::uint8_t* above = t.GetPixels().data();
        int w = t.GetWidth(), h = t.GetHeight();
        // Runs down to 1x1, since GL treats a texture with a mip filter as incomplete if a level
        // is absent.
        for (int level = 1; w > 1 || h > 1; ++level) {
            // Level 1 goes into levels[1], level 2 reads that and writes levels[0], and level 3
            // swaps back. The buffer being written is never the one above points into.
            MipLevel& next = levels[level % 2];
            HalveLevel(above, w, h, t.IsSrgb(), next);
            glTexImage2D(GL_TEXTURE_2D, level, format, next.width, next.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         next.rgba.data());
            above = next.rgba.data();
            w = next.width;
            h = next.height;
        }
    }
    SetSampling(t, mips);
    t.ReleasePixels();
}

void SetSampling(const Texture& t, bool mipmaps) {
    const GLint mag = t.GetFilter() == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = t.GetWrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // Pass mipmaps as true only when the whole chain was uploaded. Without it a trilinear texture
    // falls back to plain linear filtering.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Reads from the framebuffer bound for reading, which must not be multisampled: glReadPixels fails
// on such a target, so it has to be resolved first. The call waits until the GPU has finished
// drawing.
Image ReadPixels(int width, int height) {
    Image img;
    img.width = width;
    img.height = height;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; images store the top row first.
    img.rgba.resize(rows.size());
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // For a height of 3, image row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(img.rgba.data() + static_cast<std::size_t>(y) * stride,
                    rows.data() + static_cast<std::size_t>(height - 1 - y) * stride, stride);
    return img;
}

}  // namespace engine::detail

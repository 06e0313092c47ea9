#pragma once
// Owning handles for GL objects and the few GL chores the 3D renderer and the UI pass share: building a
// program with every status checked, the 1x1 white texture, uploading a texture's pixels and reading a
// framebuffer back. Handles free their object when they go, so they need the context that made them current.
#include <epoxy/gl.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine::detail {

enum class GlKind { Texture, Buffer, VertexArray, Framebuffer, Renderbuffer, Program };

void DeleteGlObject(GlKind kind, GLuint name);
GLuint CreateGlObject(GlKind kind);

// A move-only owner of one GL name; 0 is none.
template <GlKind K>
class GlHandle {
  public:
    GlHandle() = default;
    explicit GlHandle(GLuint adopted) : name(adopted) {}
    static GlHandle Create() { return GlHandle(CreateGlObject(K)); }
    ~GlHandle() { Reset(); }
    GlHandle(GlHandle&& other) noexcept : name(std::exchange(other.name, 0)) {}
    GlHandle& operator=(GlHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            name = std::exchange(other.name, 0);
        }
        return *this;
    }
    GlHandle(const GlHandle&) = delete;
    GlHandle& operator=(const GlHandle&) = delete;

    GLuint Get() const { return name; }
    explicit operator bool() const { return name != 0; }
    void Reset() {
        if (name) DeleteGlObject(K, std::exchange(name, 0));
    }

  private:
    GLuint name = 0;
};

using GlTexture = GlHandle<GlKind::Texture>;
using GlBuffer = GlHandle<GlKind::Buffer>;
using GlVertexArray = GlHandle<GlKind::VertexArray>;
using GlFramebuffer = GlHandle<GlKind::Framebuffer>;
using GlRenderbuffer = GlHandle<GlKind::Renderbuffer>;
using GlProgram = GlHandle<GlKind::Program>;

// Compiles both stages from their concatenated source parts and links them. Empty, with the driver's log
// in error, when either stage does not compile or the program does not link.
GlProgram LinkProgram(const std::vector<const char*>& vertexParts,
                      const std::vector<const char*>& fragmentParts, std::string& error);

// Sizes a renderbuffer's storage; samples 0 is single-sampled.
void RenderbufferStorage(const GlRenderbuffer& rb, int samples, GLenum format, int width, int height);
// Attaches colour and depth-stencil renderbuffers to the framebuffer and leaves it bound; an incomplete one
// is logged as `what`.
void AttachRenderbuffers(const GlFramebuffer& fbo, const GlRenderbuffer& color, const GlRenderbuffer& depth,
                         const char* what, int width, int height);

// An opaque white 1x1 texture: what untextured draws sample.
GlTexture MakeWhiteTexture();

// Uploads a (non-render) texture's pixels into the texture bound on GL_TEXTURE_2D, with its filter, wrap and
// mipmaps; pixels that their source can make again leave RAM afterwards.
void UploadPixels(Texture& texture);
// Sets the bound texture's filter and wrap from the texture's settings.
void SetSampling(const Texture& texture, bool mipmaps);

// Reads width x height pixels of the bound read framebuffer, top row first.
Image ReadPixels(int width, int height);

}  // namespace engine::detail

#pragma once
// The GPU copies of meshes and textures, keyed by their ids and refreshed when their version moves on.
// Owned by the GL renderer; a copy goes once nobody holds its mesh or texture (CollectGarbage).
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/GlObjects.h"

namespace engine::detail {

struct GpuMesh {
    std::weak_ptr<Mesh> owner;
    std::uint64_t id = 0;
    std::uint64_t version = 0;
    GlVertexArray vao;
    GlBuffer vbo, ibo;
    GLsizei indexCount = 0;
};

struct GpuTexture {
    std::weak_ptr<Texture> owner;
    std::uint64_t version = 0;
    GlTexture texture;
    GlFramebuffer fbo;  // render textures only
    GlRenderbuffer depth;
    int width = 0, height = 0;
    int storageWidth = 0, storageHeight = 0;  // render textures: the size their storage was made at
};

class GpuCache {
  public:
    GpuCache() : white(MakeWhiteTexture()) {}

    // Uploads when missing or stale; the pointer holds until the next CollectGarbage.
    GpuMesh* Mesh(const std::shared_ptr<engine::Mesh>& mesh);
    GpuTexture* Texture(const std::shared_ptr<engine::Texture>& texture);
    // The copy uploaded before, or null.
    GpuTexture* Find(const engine::Texture* texture);
    GLuint White() const { return white.Get(); }
    // Frees copies whose mesh or texture nobody holds any more; every couple of seconds is enough.
    void CollectGarbage();

  private:
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    GlTexture white;
};

}  // namespace engine::detail

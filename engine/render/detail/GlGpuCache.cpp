/*
 * Keeps one GPU copy per mesh and texture id and uploads again only when the version, or a
 * texture's size, has changed. Mesh and Texture upload on demand, while Find merely looks up what
 * Texture stored. Render textures also get a framebuffer with depth storage to be drawn into.
 * Entries hold weak references, so the cache keeps no source object alive, and CollectGarbage
 * drops those whose source is gone.
 */
#include "engine/render/detail/GlGpuCache.h"

#include <cmath>
#include <vector>

#include "engine/render/detail/GlBatches.h"

namespace engine::detail {

namespace {

// Averages the normals of vertices at the same position, so an outline hull of a hard-edged mesh stays
// closed at its corners.
std::vector<Vector3> WeldedNormals(const engine::Mesh& mesh) {
    // Works in two passes: sum the normals per position, then give every vertex the normalised sum
    // of its position. The three vertices at a cube's corner, with normals along x, y and z, all
    // get about (0.58, 0.58, 0.58). There must be a normal for every vertex.
    const auto& pos = mesh.GetVertices();
    const auto& nrm = mesh.GetNormals();
    std::unordered_map<std::uint64_t, Vector3> sums;
    sums.reserve(pos.size());
    auto key = [](const Vector3& p) {
        auto q = [](float v) {
            // Positions are rounded to steps of 1/4096 and cut to 21 bits, so three axes fit into
            // one 64-bit key: 0.5 becomes 2048. The bits wrap after 512 units, so keys are
            // distinct only within a span of that size per axis.
            return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::lround(v * 4096.0f)) & 0x1FFFFF);
        };
        return q(p.x) | (q(p.y) << 21) | (q(p.z) << 42);
    };
    for (std::size_t i = 0; i < pos.size(); ++i) sums[key(pos[i])] += nrm[i];
    std::vector<Vector3> out(pos.size());
    for (std::size_t i = 0; i < pos.size(); ++i) out[i] = sums[key(pos[i])].Normalized();
    return out;
}

}  // namespace

GpuMesh* GpuCache::Mesh(const std::shared_ptr<engine::Mesh>& mesh) {
    // Creates an empty entry for a new id. References into an unordered_map survive later
    // insertions, so the returned pointer stays good while other meshes are added.
    GpuMesh& g = meshes[mesh->GetId()];
    if (g.vao && g.version == mesh->GetVersion()) return &g;
    if (!g.vao) {
        g.vao = GlVertexArray::Create();
        g.vbo = GlBuffer::Create();
        g.ibo = GlBuffer::Create();
    }
    g.owner = mesh;
    g.id = mesh->GetId();
    g.version = mesh->GetVersion();
    const auto& pos = mesh->GetVertices();
    const auto& nrm = mesh->GetNormals();
    const auto& uv = mesh->GetUvs();
    const auto& col = mesh->GetColors();
    std::vector<Vector3> welded = WeldedNormals(*mesh);
    std::vector<float> data;
    data.reserve(pos.size() * MeshVertexFloats);
    for (std::size_t i = 0; i < pos.size(); ++i) {
        // Vertex colours become linear once here. As with normals and uvs, there must be one per
        // vertex.
        Color c = ToLinear(col[i]);
        data.insert(data.end(), {pos[i].x, pos[i].y, pos[i].z, nrm[i].x, nrm[i].y, nrm[i].z, uv[i].x, uv[i].y,
                                 c.r, c.g, c.b, c.a, welded[i].x, welded[i].y, welded[i].z});
    }
    // The vertex array records the attribute pointers and the index buffer binding below, so it
    // must be bound before them.
    glBindVertexArray(g.vao.Get());
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = MeshVertexFloats * sizeof(float);
    // Must match the order of the floats above and add up to MeshVertexFloats: the attributes
    // start at floats 0, 3, 6, 8 and 12.
    const int sizes[5] = {3, 3, 2, 4, 3};
    std::size_t offset = 0;
    for (GLuint loc = 0; loc < 5; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, sizes[loc], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[loc]);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo.Get());
    const auto& idx = mesh->GetIndices();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                 idx.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<GLsizei>(idx.size());
    // Unbound so that a later index buffer binding cannot change this mesh's vertex array.
    glBindVertexArray(0);
    return &g;
}

GpuTexture* GpuCache::Find(const engine::Texture* tex) {
    if (!tex) return nullptr;
    auto it = textures.find(tex->GetId());
    return it == textures.end() ? nullptr : &it->second;
}

GpuTexture* GpuCache::Texture(const std::shared_ptr<engine::Texture>& tex) {
    if (!tex) return nullptr;
    GpuTexture& g = textures[tex->GetId()];
    if (g.texture && g.version == tex->GetVersion() && g.width == tex->GetWidth() &&
        g.height == tex->GetHeight())
        return &g;
    if (!g.texture) g.texture = GlTexture::Create();
    g.owner = tex;
    g.version = tex->GetVersion();
    g.width = tex->GetWidth();
    g.height = tex->GetHeight();
    glBindTexture(GL_TEXTURE_2D, g.texture.Get());
    if (!tex->IsRenderTexture()) {
        UploadPixels(*tex);
        return &g;
    }
    // Pixels of a render texture are frames a video hands over, written into the storage it already has.
    const bool hasPixels = tex->GetPixels().size() == static_cast<std::size_t>(g.width) * g.height * 4;
    // Storage of the right size is kept, which leaves the framebuffer attachments and, without new
    // pixels, the rendered picture as they are.
    if (g.fbo && g.storageWidth == g.width && g.storageHeight == g.height) {
        if (hasPixels) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, g.width, g.height, GL_RGBA, GL_UNSIGNED_BYTE,
                            tex->GetPixels().data());
        }
        return &g;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With null pixels the storage is allocated but its contents are undefined until something is
    // drawn or uploaded.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g.width, g.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 hasPixels ? tex->GetPixels().data() : nullptr);
    g.storageWidth = g.width;
    g.storageHeight = g.height;
    if (!g.fbo) {
        g.fbo = GlFramebuffer::Create();
        g.depth = GlRenderbuffer::Create();
    }
    glBindRenderbuffer(GL_RENDERBUFFER, g.depth.Get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, g.width, g.height);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture.Get(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, g.depth.Get());
    // Leaves the default framebuffer bound, so a caller that was drawing into another target must
    // bind it again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, g.texture.Get());
    SetSampling(*tex, false);
    return &g;
}

void GpuCache::CollectGarbage() {
    // Pointers handed out for erased entries dangle afterwards; those to the remaining entries
    // stay valid.
    std::erase_if(meshes, [](const auto& entry) { return entry.second.owner.expired(); });
    std::erase_if(textures, [](const auto& entry) { return entry.second.owner.expired(); });
}

}  // namespace engine::detail

#pragma once
// Bounds how much drawing the driver holds queued. A software rasteriser bins every triangle it is given
// until the queue is flushed, so a frame that draws a whole pile would hold tens of megabytes of binned
// triangles at once. After every chunk of triangles the queue is flushed behind a fence and the fence of the
// chunk before is waited for: at most two chunks are queued, and submitting still overlaps drawing.
#include <epoxy/gl.h>

namespace engine::detail {

class GlQueueLimit {
  public:
    GlQueueLimit() = default;
    ~GlQueueLimit();
    GlQueueLimit(const GlQueueLimit&) = delete;
    GlQueueLimit& operator=(const GlQueueLimit&) = delete;

    // Triangles per chunk; 1 or less flushes after every draw.
    void SetChunk(long triangles) { chunk = triangles; }
    // Counts triangles just submitted; at a chunk's end flushes and waits as above.
    void Submitted(long triangles);

  private:
    long chunk = 8192;
    long pending = 0;
    GLsync previous = nullptr;
};

}  // namespace engine::detail

#include "engine/render/detail/GlQueueLimit.h"

namespace engine::detail {

namespace {
// A chunk the driver has not drawn in this long is not worth stalling the frame for.
constexpr GLuint64 WaitLimitNs = 250'000'000;
}  // namespace

GlQueueLimit::~GlQueueLimit() {
    if (previous) glDeleteSync(previous);
}

void GlQueueLimit::Submitted(long triangles) {
    pending += triangles;
    if (pending < chunk) return;
    pending = 0;
    GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    if (previous) {
        glClientWaitSync(previous, 0, WaitLimitNs);
        glDeleteSync(previous);
    }
    previous = fence;
}

}  // namespace engine::detail

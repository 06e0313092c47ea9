/*
 * Records how a task ended and keeps the live promises on an intrusive list, which OrphanAll walks
 * at scheduler teardown.
 */
#include "engine/task/detail/TaskPromise.h"

#include <vector>

#include "engine/task/OperationCanceledException.h"

namespace engine::detail {

void TaskCoreBase::Fail(std::exception_ptr e) {
    try {
        // Rethrowing is how the type is learnt; the pointer is kept for cancellation too, so an
        // awaiter receives it.
        std::rethrow_exception(e);
    } catch (const OperationCanceledException&) {
        state = TaskState::Canceled;
    } catch (...) {
        state = TaskState::Faulted;
    }
    exception = std::move(e);
}

TaskPromiseBase::TaskPromiseBase(TaskCoreBase& core, std::coroutine_handle<> frame)
    : core(core), frame(frame) {
    nextLive = firstLive;
    if (firstLive) firstLive->prevLive = this;
    firstLive = this;
}

TaskPromiseBase::~TaskPromiseBase() {
    if (prevLive)
        prevLive->nextLive = nextLive;
    else
        firstLive = nextLive;
    if (nextLive) nextLive->prevLive = prevLive;
}

void TaskPromiseBase::OrphanAll() {
    // Collect first: destroying a root frame destroys the tasks it owns, which unlink themselves.
    std::vector<std::coroutine_handle<>> roots;
    for (TaskPromiseBase* p = firstLive; p; p = p->nextLive) {
        if (p->core.IsDone()) continue;
        // Makes ReleaseByTask destroy the frame instead of detaching it, so each task must be
        // marked before any root is destroyed.
        p->orphaned = true;
        // Owned frames are left to their Task objects; destroying them here as well would free
        // them twice.
        if (p->core.detached) roots.push_back(p->frame);
    }
    for (std::coroutine_handle<> root : roots) root.destroy();
}

std::size_t TaskPromiseBase::LiveCount() {
    std::size_t n = 0;
    for (TaskPromiseBase* p = firstLive; p; p = p->nextLive) ++n;
    return n;
}

}  // namespace engine::detail

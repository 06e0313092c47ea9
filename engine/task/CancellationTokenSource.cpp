/*
 * Owns the cancel state that tokens share, and links sources by registering a callback on each
 * parent that can still cancel.
 */
#include "engine/task/CancellationTokenSource.h"

#include <utility>

namespace engine {

CancellationTokenSource::CancellationTokenSource() : state(std::make_shared<detail::CancelState>()) {}

CancellationTokenSource& CancellationTokenSource::operator=(CancellationTokenSource&& other) noexcept {
    if (this != &other) {
        // Tokens may still share the old state, so dropping the pointer alone might not release
        // its callbacks.
        Dispose();
        state = std::move(other.state);
    }
    return *this;
}

CancellationTokenSource CancellationTokenSource::CreateLinked(const CancellationToken& a,
                                                              const CancellationToken& b) {
    CancellationTokenSource linked;
    for (const CancellationToken* parent : {&a, &b}) {
        if (!parent->CanBeCanceled()) continue;
        if (parent->IsCancellationRequested()) {
            // No later parent needs a link, as the linked source is already cancelled.
            linked.Cancel();
            break;
        }
        // Weak: a parent that outlives the linked source must not keep it alive.
        std::weak_ptr<detail::CancelState> weak = linked.state;
        // The registration is stored in the linked state because dropping it would unregister the
        // callback at once.
        linked.state->links.push_back(parent->Register([weak] {
            if (auto s = weak.lock()) s->Cancel();
        }));
    }
    return linked;
}

void CancellationTokenSource::Cancel() {
    if (!state) return;
    // Keep the state alive: a callback may destroy this source.
    std::shared_ptr<detail::CancelState> keep = state;
    keep->Cancel();
}

void CancellationTokenSource::Dispose() {
    // The pointer is kept, so Token() still hands out tokens on the disposed state.
    if (state) state->Dispose();
}

}  // namespace engine

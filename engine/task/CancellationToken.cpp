/*
 * Checks and registers on the cancel state a token shares with its source; a default token has
 * none.
 */
#include "engine/task/CancellationToken.h"

#include "engine/task/OperationCanceledException.h"

namespace engine {

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationTokenRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!callback || !CanBeCanceled()) return {};
    if (IsCancellationRequested()) {
        // Runs before Register returns, so the caller holds no registration yet and an exception
        // from the callback reaches it directly.
        callback();
        return {};
    }
    const std::uint64_t id = state->Add(std::move(callback));
    return CancellationTokenRegistration(state, id);
}

}  // namespace engine

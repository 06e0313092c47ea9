#pragma once
// A cheap, copyable view of a CancellationTokenSource: flows poll it or register a callback on it.
// A default token (None) never cancels. Polling is safe from any thread; Register is main thread only.
#include <functional>
#include <memory>

#include "engine/task/CancellationTokenRegistration.h"
#include "engine/task/detail/CancelState.h"

namespace engine {

class CancellationToken {
  public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return state && state->canceled.load(std::memory_order_acquire); }
    // False for None and for a token whose source was disposed before it cancelled.
    bool CanBeCanceled() const { return state && (IsCancellationRequested() || !state->disposed); }
    // Throws OperationCanceledException once cancellation was requested.
    void ThrowIfCancellationRequested() const;

    // Runs the callback when the source cancels; at once if it already has; never if it cannot cancel.
    // Dropping the returned registration unregisters the callback.
    [[nodiscard]] CancellationTokenRegistration Register(std::function<void()> callback) const;

  private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancelState> state) : state(std::move(state)) {}

    std::shared_ptr<detail::CancelState> state;
};

}  // namespace engine

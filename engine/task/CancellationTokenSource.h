#pragma once
// Cancels the flows that hold its tokens. Held by the object that started those flows, which cancels it
// when it is disabled or destroyed. Destroying or replacing a source disposes it without cancelling.
// Move-only; main thread only.
#include <memory>

#include "engine/task/CancellationToken.h"

namespace engine {

class CancellationTokenSource {
  public:
    CancellationTokenSource();
    ~CancellationTokenSource() { Dispose(); }
    CancellationTokenSource(CancellationTokenSource&& other) noexcept = default;
    // The replaced source is disposed, not cancelled.
    CancellationTokenSource& operator=(CancellationTokenSource&& other) noexcept;
    CancellationTokenSource(const CancellationTokenSource&) = delete;
    CancellationTokenSource& operator=(const CancellationTokenSource&) = delete;

    // A source that cancels when either token does (or at once if one already has).
    static CancellationTokenSource CreateLinked(const CancellationToken& a, const CancellationToken& b);

    // Runs the registered callbacks now; waits on the tokens wake on the next scheduler tick.
    // No-op after Dispose or a second time.
    void Cancel();
    // Releases the callbacks and links without cancelling. Tokens stay usable and never fire.
    void Dispose();

    // Of a moved-from source: None.
    CancellationToken Token() const { return CancellationToken(state); }
    bool IsCancellationRequested() const { return state && state->canceled.load(std::memory_order_acquire); }

  private:
    std::shared_ptr<detail::CancelState> state;
};

}  // namespace engine

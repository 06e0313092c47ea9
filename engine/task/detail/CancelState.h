#pragma once
// What a CancellationTokenSource and its tokens share. Kept alive by the source and every token.
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/task/CancellationTokenRegistration.h"

namespace engine::detail {

class CancelState {
  public:
    // Atomic so a worker may poll a token; everything else is main thread only.
    std::atomic<bool> canceled{false};
    bool disposed = false;

    // Runs the callbacks in registration order, each once. A throwing callback is logged; the rest still run.
    void Cancel();
    // Drops the callbacks and the links to parent tokens without running them; later Cancel does nothing.
    void Dispose();

    std::uint64_t Add(std::function<void()> callback);
    void Remove(std::uint64_t id);

    // A linked source's registrations on its parents; dropped with the source.
    std::vector<CancellationTokenRegistration> links;

  private:
    struct Callback {
        std::uint64_t id;
        std::function<void()> fn;
    };
    std::vector<Callback> callbacks;
    std::uint64_t nextId = 1;
};

}  // namespace engine::detail

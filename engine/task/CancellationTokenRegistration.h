#pragma once
// One callback registered on a CancellationToken. Unregisters when destroyed or disposed, so keep it as
// long as the callback may run. Move-only; main thread only.
#include <cstdint>
#include <memory>

namespace engine {

namespace detail {
class CancelState;
}

class CancellationTokenRegistration {
  public:
    CancellationTokenRegistration() = default;
    CancellationTokenRegistration(std::weak_ptr<detail::CancelState> state, std::uint64_t id)
        : state(std::move(state)), id(id) {}
    ~CancellationTokenRegistration() { Dispose(); }

    CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept;
    CancellationTokenRegistration& operator=(CancellationTokenRegistration&& other) noexcept;
    CancellationTokenRegistration(const CancellationTokenRegistration&) = delete;
    CancellationTokenRegistration& operator=(const CancellationTokenRegistration&) = delete;

    // Removes the callback; it will not run. Safe to call twice or on an empty registration.
    void Dispose();

  private:
    std::weak_ptr<detail::CancelState> state;
    std::uint64_t id = 0;
};

}  // namespace engine

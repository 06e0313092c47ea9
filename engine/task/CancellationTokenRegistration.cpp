/*
 * Hands one callback's registration from owner to owner and removes it at the end; id 0 marks an
 * empty registration.
 */
#include "engine/task/CancellationTokenRegistration.h"

#include <utility>

#include "engine/task/detail/CancelState.h"

namespace engine {

// Zeroing other.id keeps its destructor from removing the callback that now belongs here.
CancellationTokenRegistration::CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept
    : state(std::move(other.state)), id(std::exchange(other.id, 0)) {}

CancellationTokenRegistration& CancellationTokenRegistration::operator=(
    CancellationTokenRegistration&& other) noexcept {
    if (this != &other) {
        // Must come before the overwrite, which would lose the id needed to remove the old
        // callback.
        Dispose();
        state = std::move(other.state);
        id = std::exchange(other.id, 0);
    }
    return *this;
}

void CancellationTokenRegistration::Dispose() {
    if (id == 0) return;
    if (auto s = state.lock()) s->Remove(id);
    state.reset();
    id = 0;
}

}  // namespace engine

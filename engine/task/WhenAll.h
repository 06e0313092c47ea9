#pragma once
// Waits for every task. The tasks already run (they start eagerly); WhenAll only collects them.
// Ends faulted with the first faulted task's exception in list order, else cancelled if any was
// cancelled; the other tasks' exceptions count as observed. An empty list completes at once.
#include <concepts>
#include <type_traits>
#include <vector>

#include "engine/task/Task.h"

namespace engine {

Task<void> WhenAll(std::vector<Task<void>> tasks);

template <typename... Tasks>
requires(sizeof...(Tasks) > 0 &&
         (std::same_as<Tasks, Task<void>> && ...)) Task<void> WhenAll(Tasks&&... tasks) {
    std::vector<Task<void>> list;
    list.reserve(sizeof...(Tasks));
    (list.push_back(std::move(tasks)), ...);
    return WhenAll(std::move(list));
}

}  // namespace engine

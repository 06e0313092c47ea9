#pragma once
// Counts calls to the global operator new made anywhere in this test binary.
#include <cstddef>

namespace engine::testing {

std::size_t AllocationCount();

}  // namespace engine::testing

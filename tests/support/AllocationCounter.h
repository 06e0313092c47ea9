#pragma once
// Counts calls to the global operator new anywhere in this test binary (AllocationCounter.cpp replaces it).
#include <cstddef>

namespace engine::test {

std::size_t AllocationCount();

}  // namespace engine::test

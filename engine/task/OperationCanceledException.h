#pragma once
// Thrown where a cancelled token ends a flow. A task that ends with it counts as cancelled, not faulted,
// and is never logged: cancelling is how an owner stops its flows.
#include <exception>

namespace engine {

class OperationCanceledException : public std::exception {
  public:
    const char* what() const noexcept override { return "The operation was canceled."; }
};

}  // namespace engine

#include "engine/task/WhenAll.h"

#include <exception>

#include "engine/task/OperationCanceledException.h"

namespace engine {

Task<void> WhenAll(std::vector<Task<void>> tasks) {
    std::exception_ptr firstFault;
    bool anyCanceled = false;
    // In order: an awaited task that already finished costs no suspension.
    for (Task<void>& task : tasks) {
        try {
            co_await task;
        } catch (const OperationCanceledException&) {
            anyCanceled = true;
        } catch (...) {
            if (!firstFault) firstFault = std::current_exception();
        }
    }
    if (firstFault) std::rethrow_exception(firstFault);
    if (anyCanceled) throw OperationCanceledException();
}

}  // namespace engine

/*
 * Records each request, then answers it at once or queues its callback for Press.
 */
#include "platform/services/HeadlessModalPresenter.h"

namespace platform {

void HeadlessModalPresenter::Ask(const ModalRequest& request, std::function<void(bool)> answer) {
    asked.push_back(request);
    if (mode == Mode::Hold) {
        held.push_back(std::move(answer));
        return;
    }
    answer(mode == Mode::Accept);
}

bool HeadlessModalPresenter::Press(bool accept) {
    if (held.empty()) return false;
    // Taken off the queue before the call, so the answer may itself call Ask or Press.
    auto answer = std::move(held.front());
    held.pop_front();
    answer(accept);
    return true;
}

}  // namespace platform

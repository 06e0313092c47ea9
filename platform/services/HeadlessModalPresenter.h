#pragma once
// Answers every dialog at once with its set answer, or holds it until the test presses a button. Remembers
// what it was asked, for tests. Main thread only.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ModalPresenter.h"

namespace platform {

class HeadlessModalPresenter final : public ModalPresenter {
  public:
    enum class Mode { Accept, Decline, Hold };

    explicit HeadlessModalPresenter(Mode mode) : mode(mode) {}

    void Ask(const ModalRequest& request, std::function<void(bool)> answer) override;
    void Notice(std::string_view text) override { notices.emplace_back(text); }

    // Presses a button of the oldest held dialog; false when none is held.
    bool Press(bool accept);
    void SetMode(Mode m) { mode = m; }

    const std::vector<ModalRequest>& Asked() const { return asked; }
    const std::vector<std::string>& Notices() const { return notices; }
    std::size_t HeldCount() const { return held.size(); }

  private:
    Mode mode;
    std::vector<ModalRequest> asked;
    std::vector<std::string> notices;
    std::deque<std::function<void(bool)>> held;
};

}  // namespace platform

#pragma once
// Main-thread delays of a backend, advanced by its Tick: the reports the phone's services deliver on the main
// thread after a while (loads, start-up, activation) fire from here.
#include <functional>
#include <utility>
#include <vector>

namespace platform::detail {

class TimerList {
  public:
    void After(double seconds, std::function<void()> fire) { timers.push_back({seconds, std::move(fire)}); }

    // Fires every timer that is due, in the order they were started; a timer started while firing waits for
    // the next Advance.
    void Advance(double seconds) {
        std::vector<std::function<void()>> due;
        for (auto it = timers.begin(); it != timers.end();) {
            it->left -= seconds;
            if (it->left <= 0.0) {
                due.push_back(std::move(it->fire));
                it = timers.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& fire : due) fire();
    }
    bool IsEmpty() const { return timers.empty(); }

  private:
    struct Timer {
        double left;
        std::function<void()> fire;
    };
    std::vector<Timer> timers;
};

}  // namespace platform::detail

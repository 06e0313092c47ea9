/*
 * Checks that handles returned by Add control which handlers Invoke reaches, even when the list
 * changes during a call.
 */
#include <gtest/gtest.h>

#include "engine/events/Event.h"

namespace engine {
namespace {

TEST(Event, InvokesEveryHandlerWithTheArguments) {
    Event<int, int> changed;
    int sum = 0;
    EventHandle a = changed.Add([&](int o, int n) { sum += n - o; });
    EventHandle b = changed.Add([&](int, int n) { sum += n; });
    // The handlers add 5 - 1 and 5, giving 9; once a is removed, the next call adds only 1.
    changed.Invoke(1, 5);
    EXPECT_EQ(sum, 9);
    changed.Remove(a);
    EXPECT_FALSE(a);
    changed.Invoke(0, 1);
    EXPECT_EQ(sum, 10);
    changed.Remove(b);
    EXPECT_EQ(changed.Count(), 0u);
}

TEST(Event, RemovalDuringInvokeStopsLaterHandlersAndAdditionsWaitForTheNextInvoke) {
    Event<> e;
    int first = 0, second = 0, added = 0;
    EventHandle h2, h3;
    EventHandle h1 = e.Add([&] {
        ++first;
        e.Remove(h2);
        // On the second Invoke h2 is already empty and h3 is set, so the handler changes nothing
        // more.
        if (!h3) h3 = e.Add([&] { ++added; });
    });
    h2 = e.Add([&] { ++second; });
    e.Invoke();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(added, 0);
    e.Invoke();
    EXPECT_EQ(added, 1);
    e.Remove(h1);
    e.Remove(h3);
}

TEST(Event, RemovingAnEmptyHandleIsHarmless) {
    Event<> e;
    EventHandle none;
    e.Remove(none);
    EXPECT_EQ(e.Count(), 0u);
}

}  // namespace
}  // namespace engine

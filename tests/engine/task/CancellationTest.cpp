// Cancellation sources and tokens: callbacks, dispose, replace and linked sources.
#include "engine/task/CancellationTokenSource.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/task/CancellationToken.h"
#include "engine/task/OperationCanceledException.h"

namespace engine {
namespace {

// Cancels sources and looks at their tokens and callbacks, with no frame loop because Cancel runs
// the callbacks before it returns. A source owns the cancelled state, tokens observe it, and a
// registration keeps its callback in place only while it exists. That is why the tests hold
// registrations in named locals they never read: a discarded one would unregister at once.
TEST(CancellationToken, NoneNeverCancels) {
    CancellationToken none = CancellationToken::None();
    EXPECT_FALSE(none.CanBeCanceled());
    EXPECT_FALSE(none.IsCancellationRequested());
    EXPECT_NO_THROW(none.ThrowIfCancellationRequested());
    bool ran = false;
    CancellationTokenRegistration r = none.Register([&] { ran = true; });
    EXPECT_FALSE(ran);
}

TEST(CancellationTokenSource, CancelRunsEachCallbackOnceInOrder) {
    CancellationTokenSource source;
    CancellationToken token = source.Token();
    std::vector<int> order;
    CancellationTokenRegistration a = token.Register([&] { order.push_back(1); });
    CancellationTokenRegistration b = token.Register([&] { order.push_back(2); });
    // 99 and 98 mark callbacks that must never run; if one did, its number in the order would tell
    // which way of removal failed.
    CancellationTokenRegistration removed = token.Register([&] { order.push_back(99); });
    removed.Dispose();
    {
        // Leaving the block destroys the registration, which must remove the callback just as
        // Dispose does.
        CancellationTokenRegistration dropped = token.Register([&] { order.push_back(98); });
    }
    EXPECT_TRUE(token.CanBeCanceled());
    source.Cancel();
    // The second call must find nothing left to run, or 1 and 2 would appear twice.
    source.Cancel();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(source.IsCancellationRequested());
    EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);

    CancellationTokenRegistration late = token.Register([&] { order.push_back(3); });
    EXPECT_EQ(order.back(), 3) << "registering on a cancelled token runs at once";
}

TEST(CancellationTokenSource, ThrowingCallbackIsLoggedAndTheRestStillRun) {
    Log::SetQuiet(true);
    LogCapture log;
    CancellationTokenSource source;
    bool second = false;
    CancellationTokenRegistration a =
        source.Token().Register([] { throw std::runtime_error("callback broke"); });
    // Registered after the throwing callback, so it runs only if Cancel catches that exception and
    // goes on.
    CancellationTokenRegistration b = source.Token().Register([&] { second = true; });
    source.Cancel();
    Log::SetQuiet(false);
    EXPECT_TRUE(second);
    EXPECT_EQ(log.Count("std::runtime_error: callback broke"), 1u);
}

TEST(CancellationTokenSource, DisposeReleasesWithoutCancelling) {
    CancellationTokenSource source;
    CancellationToken token = source.Token();
    bool ran = false;
    CancellationTokenRegistration r = token.Register([&] { ran = true; });
    // Dispose cuts existing tokens off for good: the later Cancel reaches neither the callback nor
    // the token, which then reports that it can't be cancelled.
    source.Dispose();
    source.Cancel();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(token.IsCancellationRequested());
    EXPECT_FALSE(token.CanBeCanceled());
    EXPECT_FALSE(source.Token().IsCancellationRequested()) << "Token() stays usable after Dispose";
}

TEST(CancellationTokenSource, ReplacingDisposesTheOldSourceAndDestroyingDoesNotCancel) {
    CancellationTokenSource source;
    CancellationToken old = source.Token();
    bool ran = false;
    CancellationTokenRegistration r = old.Register([&] { ran = true; });
    // Move assignment disposes the source held so far. The old token stays tied to that one, so
    // cancelling the new source doesn't reach it.
    source = CancellationTokenSource();
    source.Cancel();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(old.IsCancellationRequested());
    EXPECT_TRUE(source.Token().IsCancellationRequested());

    // Declared outside the block so that the token outlives its source.
    CancellationToken orphan;
    {
        CancellationTokenSource scoped;
        orphan = scoped.Token();
    }
    EXPECT_FALSE(orphan.IsCancellationRequested());
    EXPECT_FALSE(orphan.CanBeCanceled());
}

TEST(CancellationTokenSource, LinkedSourceCancelsWithEitherParentButNotTheOtherWay) {
    for (int which : {0, 1}) {
        // Fresh sources in each pass, so one parent is cancelled while the other stays untouched.
        CancellationTokenSource a, b;
        CancellationTokenSource linked = CancellationTokenSource::CreateLinked(a.Token(), b.Token());
        EXPECT_FALSE(linked.IsCancellationRequested());
        (which == 0 ? a : b).Cancel();
        EXPECT_TRUE(linked.IsCancellationRequested()) << "parent " << which;
    }
    CancellationTokenSource a, b;
    CancellationTokenSource linked =
        CancellationTokenSource::CreateLinked(a.Token(), CancellationToken::None());
    // Cancellation flows from parent to linked source only, and a parent that can never cancel is
    // accepted.
    linked.Cancel();
    EXPECT_FALSE(a.IsCancellationRequested());

    CancellationTokenSource done;
    done.Cancel();
    // Linking to a parent that is already cancelled gives a cancelled source right away; b was
    // never cancelled, so the state comes from the other parent.
    EXPECT_TRUE(CancellationTokenSource::CreateLinked(b.Token(), done.Token()).IsCancellationRequested());
}

TEST(CancellationTokenSource, DisposedLinkedSourceIgnoresItsParent) {
    CancellationTokenSource parent;
    CancellationToken linkedToken;
    {
        CancellationTokenSource linked = CancellationTokenSource::CreateLinked(parent.Token(), {});
        linkedToken = linked.Token();
    }
    // The parent outlives the linked source. The link must have gone with that source, or this
    // call would still cancel the token left behind.
    parent.Cancel();
    EXPECT_FALSE(linkedToken.IsCancellationRequested());
}

}  // namespace
}  // namespace engine

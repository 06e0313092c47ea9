#pragma once
// The task module in one include: Task, the frame waits, cancellation, WhenAll, completion sources,
// the scheduler and main-thread posts.
#include "engine/task/Awaitables.h"
#include "engine/task/CancellationToken.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/MainThread.h"
#include "engine/task/OperationCanceledException.h"
#include "engine/task/Task.h"
#include "engine/task/TaskCompletionSource.h"
#include "engine/task/TaskScheduler.h"
#include "engine/task/WhenAll.h"

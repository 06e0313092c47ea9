#pragma once
// How a check-in cell shows its day; NextDay looks like Pending and cannot be claimed.
enum class DailyRewardDayStatus { Pending = 0, CurrentDay = 1, Rewarded = 2, NextDay = 3 };

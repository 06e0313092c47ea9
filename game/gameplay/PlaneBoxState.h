#pragma once
// The state of one slot of the slot bar. Lock comes only with the scene; no operation sets it.
enum class PlaneBoxState { Empty = 0, Full = 1, Lock = 2 };

#pragma once

#include <algorithm>

// The range of workbench coordinates a circuit may hold. The largest workbench is 32760
// pixels a side, and the window system's coordinates are 16-bit; anything the workbench can
// make lies within this range, and sums of two such coordinates and a picture's size never
// come near the limits of int.
inline constexpr int kMaxCoordinate = 32760;

// A coordinate read from outside data, clamped into the range.
inline int ClampCoordinate(int n) {
    return std::clamp(n, -kMaxCoordinate, kMaxCoordinate);
}

// A workbench size read from outside data, clamped to what the Workbench Size dialog allows.
inline int ClampBenchSize(int n) {
    return std::clamp(n, 1, kMaxCoordinate);
}

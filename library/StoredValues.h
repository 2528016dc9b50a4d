#pragma once

// How whole numbers and "no value" live in a component's float property values. Choices and
// states (ranges, positions, lamp and fuse states, indexes) are stored with 0.1 added and read
// back by truncation. The marker -6789 stands for a node voltage a step does not give, an
// unconnected instrument input or a meter without reading; it is recognised in two ways, each
// used where the workbench has always used it.

#include <cmath>

inline constexpr float kNoValue = -6789.0f;

// The whole-number part of a stored state or choice. Any bits are safe: NaN reads as 0 and
// values beyond two thousand million saturate instead of overflowing.
inline int TruncState(float f) {
    if (std::isnan(f))
        return 0;
    if (f >= 2.0e9f)
        return 2000000000;
    if (f <= -2.0e9f)
        return -2000000000;
    return static_cast<int>(f);
}

// The close form: within 0.01 of the marker (netlist flags, meter readings).
inline bool IsNoValue(float f) {
    return std::fabs(f + 6789.0f) <= 0.01f;
}

// The truncated form: the value truncates to -6789 (result voltages, oscilloscope channels).
inline bool IsTruncNoValue(float f) {
    return TruncState(f) == -6789;
}

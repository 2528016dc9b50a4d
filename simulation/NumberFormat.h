#pragma once

#include <string>

// Numbers in the netlist's own forms, the same on every C library.

// "%f": six decimals (3.000000).
std::string FormatFixed(double f);
// "%e" with a three-digit exponent whatever the C library prints: 1.000000e+001.
std::string FormatExp(double f);
// "%d".
std::string FormatInt(int n);

#pragma once
// Version texts compared as people read them: runs of digits by their value,
// everything else character by character ("7.10" after "7.9").

#include <string>

// -1, 0 or 1.
int CompareVersionNumeric(const std::string& a, const std::string& b);
// True unless version orders before minimum.
bool IsVersionAtLeast(const std::string& version, const std::string& minimum);

/*
 * Walks both texts side by side, comparing whole digit runs where both have a digit and single
 * characters elsewhere, until something differs. A text that ends first orders first, so "7.1"
 * comes before "7.1.0".
 */
#include "Classes/VersionCompare.h"

namespace
{
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Compares the digit runs starting at a and b (leading zeros do not count).
int CompareDigitRuns(const std::string& a, size_t& i, const std::string& b, size_t& j)
{
    // Stops at the last digit, so "007" becomes "7" and "000" keeps one "0".
    while (i < a.size() && a[i] == '0' && i + 1 < a.size() && IsDigit(a[i + 1]))
        ++i;
    while (j < b.size() && b[j] == '0' && j + 1 < b.size() && IsDigit(b[j + 1]))
        ++j;
    size_t endA = i;
    size_t endB = j;
    while (endA < a.size() && IsDigit(a[endA]))
        ++endA;
    while (endB < b.size() && IsDigit(b[endB]))
        ++endB;
    int result = 0;
    // With leading zeros gone the longer run is the larger number, as "10" against "9". Nothing is
    // converted to an integer, so long runs cannot overflow.
    if (endA - i != endB - j)
        result = endA - i < endB - j ? -1 : 1;
    else
    {
        const int order = a.compare(i, endA - i, b, j, endB - j);
        result = order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    i = endA;
    j = endB;
    return result;
}
}  // namespace

int CompareVersionNumeric(const std::string& a, const std::string& b)
{
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() && j < b.size())
    {
        if (IsDigit(a[i]) && IsDigit(b[j]))
        {
            const int order = CompareDigitRuns(a, i, b, j);
            if (order != 0)
                return order;
            continue;
        }
        // Compared as unsigned, so bytes above 127 order the same whether or not char is signed.
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}

bool IsVersionAtLeast(const std::string& version, const std::string& minimum)
{
    return CompareVersionNumeric(version, minimum) >= 0;
}

#pragma once
// Power-of-two helpers for texture sizes.

inline bool IsPowerOfTwoSize(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

// The smallest power of two at least the value (1 for values below 2).
inline int NextPowerOfTwoSize(int value)
{
    int result = 1;
    while (result < value && result < (1 << 30))
        result <<= 1;
    return result;
}

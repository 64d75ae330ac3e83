#pragma once
// Fixed notation ("F2") of a double read off its binary value, without working out its
// shortest digits first.
//
// The formatter rounds half away from zero on the shortest digits that read back as the value
// (or on the exact value rounded to 15 digits when those are longer). Those digits lie within
// a few parts in 10^15 of the binary value, so unless the scaled value falls that close to a
// rounding half, both round to the same result. Values that close, and values too large for
// the margin to be small, are declined and go the general way.
#include <string>

namespace managed {

class QuickFixedFormat {
public:
    static constexpr int kMaxDecimals = 15;

    // Appends `value` with `decimals` fraction digits and returns true, or appends nothing and
    // returns false when the value is not one this path writes exactly as the general one.
    // NaN and infinities are declined.
    static bool TryAppend(std::u16string& out, double value, int decimals);
};

}  // namespace managed

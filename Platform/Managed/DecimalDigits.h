#pragma once
// Decimal digits of an unsigned integer written backwards into UTF-16, two digits per step.
#include <cstdint>

namespace managed {

class DecimalDigits {
public:
    // The most digits a uint64_t has.
    static constexpr int kMaxDigits = 20;

    // Writes the digits of `value` (at least "0") so that they end just before `end`;
    // returns where they begin.
    static char16_t* WriteBackward(uint64_t value, char16_t* end) {
        while (value >= 100) {
            const auto pair = static_cast<unsigned>(value % 100);
            value /= 100;
            end -= 2;
            end[0] = kPairs[pair * 2];
            end[1] = kPairs[pair * 2 + 1];
        }
        if (value >= 10) {
            end -= 2;
            end[0] = kPairs[value * 2];
            end[1] = kPairs[value * 2 + 1];
        } else {
            *--end = static_cast<char16_t>(u'0' + value);
        }
        return end;
    }

    // Writes the `count` lowest digits of `value` (zero-padded) so that they end just before
    // `end`, and leaves in `value` the digits above them; returns where they begin.
    static char16_t* WriteLowBackward(uint64_t& value, int count, char16_t* end) {
        for (; count >= 2; count -= 2) {
            const auto pair = static_cast<unsigned>(value % 100);
            value /= 100;
            end -= 2;
            end[0] = kPairs[pair * 2];
            end[1] = kPairs[pair * 2 + 1];
        }
        if (count == 1) {
            *--end = static_cast<char16_t>(u'0' + value % 10);
            value /= 10;
        }
        return end;
    }

private:
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
};

}  // namespace managed

/*
 * Reads a sale amount in two passes. The first walks the text by hand to find where one decimal
 * number begins and ends, and refuses anything but blanks around it; the second converts just that
 * stretch with a stream. The stream alone would not do, as it stops quietly at the first character
 * it cannot use and would read 2.5x as 2.5.
 */
#include "Client/apptrack/Tracelet/DecimalAmount.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace svc {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The end of the digits from `at`.
size_t skipDigits(const std::string& text, size_t at)
{
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return at;
}

}

std::optional<double> readDecimalAmount(const std::string& text)
{
    size_t begin = 0;
    while (begin < text.size() && isBlank(text[begin]))
        ++begin;
    size_t at = begin;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    const size_t integerEnd = skipDigits(text, at);
    size_t end = integerEnd;
    bool digits = integerEnd > at;
    if (end < text.size() && text[end] == '.')
    {
        const size_t fractionEnd = skipDigits(text, end + 1);
        // Digits on either side of the point are enough: 5. and .5 pass, a lone point does not.
        digits = digits || fractionEnd > end + 1;
        end = fractionEnd;
    }
    if (!digits)
        return std::nullopt;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E'))
    {
        size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        const size_t exponentEnd = skipDigits(text, exponent);
        // An e without digits stays outside the number, so in 1e the end remains at 1 and the
        // check below refuses the leftover e.
        if (exponentEnd > exponent)
            end = exponentEnd;
    }
    for (size_t rest = end; rest < text.size(); ++rest)
        if (!isBlank(text[rest]))
            return std::nullopt;
    // Read in the classic locale: the decimal mark is always a point.
    std::istringstream stream(text.substr(begin, end - begin));
    stream.imbue(std::locale::classic());
    double value = 0.0;
    stream >> value;
    // An overflow such as 1e999 makes the stream fail.
    if (stream.fail() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}

/*
 * Turns numbers, booleans, the zone offset and query parameters into the text that requests carry;
 * appendQueryPair builds on urlEncode.
 */
#include "Client/core/ValueText.h"

#include <ctime>

#include "Quillon/source/lang/Clock.h"

namespace svc {

std::string toString(uint64_t value)
{
    return std::to_string(value);
}

std::string toString(bool value)
{
    return value ? "true" : "false";
}

std::string getUtcOffset()
{
    const std::time_t now = static_cast<std::time_t>(lang::getWallClockMillis() / 1000);
    std::tm local = {};
    localtime_r(&now, &local);
    long offset = local.tm_gmtoff;
    // The platform's offset includes daylight-saving time. A summer value of 7200 becomes 3600,
    // and -14400 becomes -18000.
    if (local.tm_isdst > 0)
        offset -= 3600;
    return std::to_string(offset);
}

std::string urlEncode(const std::string& text)
{
    static const char Hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    // Unsigned, so that bytes above 127 give valid indexes into Hex: E9 splits into 14 and 9 and
    // becomes "%E9".
    for (unsigned char c : text)
    {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved)
        {
            encoded += static_cast<char>(c);
            continue;
        }
        encoded += '%';
        encoded += Hex[c >> 4];
        encoded += Hex[c & 15];
    }
    return encoded;
}

std::string appendQueryPair(std::string accumulated, const std::pair<std::string, std::string>& pair)
{
    // The test looks at the text so far, so the first pair gets no leading "&".
    if (!accumulated.empty())
        accumulated += '&';
    accumulated += urlEncode(pair.first);
    accumulated += '=';
    accumulated += urlEncode(pair.second);
    return accumulated;
}

}

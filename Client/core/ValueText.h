#pragma once
// Text helpers shared by requests and configuration readers.

#include <cstdint>
#include <string>
#include <utility>

namespace svc {

// Decimal digits.
std::string toString(uint64_t value);
// "true" or "false".
std::string toString(bool value);

// The local zone's standard-time offset from UTC in seconds (east positive),
// as signed decimal text; daylight-saving time does not change it.
std::string getUtcOffset();

// Every byte outside A-Z a-z 0-9 - _ . ~ becomes %XX (upper-case hexadecimal).
std::string urlEncode(const std::string& text);

// The step of a left fold from "": appends "&" when the text is not empty,
// then the encoded key, "=" and the encoded value.
std::string appendQueryPair(std::string accumulated, const std::pair<std::string, std::string>& pair);

}

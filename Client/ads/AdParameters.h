#pragma once
// The parameter map of an ad, as the "ad" answer gives it, and the one rule by
// which every integer in it is read.

#include <cstdint>
#include <map>
#include <string>

namespace svc {
namespace ads {

using AdParameters = std::map<std::string, std::string>;

// Base 10 with optional leading white space and sign; the whole text must be
// the number and it must fit 32 bits, else 0 (so "" is 0).
int32_t parseIntParameter(const std::string& text);
// The integer value of the key; 0 when absent.
int32_t intParameter(const AdParameters& parameters, const std::string& key);
// The key's text; "" when absent.
std::string textParameter(const AdParameters& parameters, const std::string& key);
bool hasParameter(const AdParameters& parameters, const std::string& key);

// The compact JSON text of an object with one string member per entry.
std::string jsonObjectText(const std::map<std::string, std::string>& values);

}
}

/*
 * Reads ad parameters leniently: an absent key becomes an empty text and a malformed number
 * becomes 0, so callers that must tell absent from empty or zero ask hasParameter.
 */
#include "Client/ads/AdParameters.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "Quillon/source/util/JSON.h"

namespace svc {
namespace ads {

int32_t parseIntParameter(const std::string& text)
{
    if (text.empty())
        return 0;
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // "12px" stops at the p and gives 0; the size comparison also rejects a text with a zero byte
    // inside, where *end alone would look like the end.
    if (end == text.c_str() || *end != '\0' || end != text.c_str() + text.size() || errno == ERANGE)
        return 0;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(value);
}

int32_t intParameter(const AdParameters& parameters, const std::string& key)
{
    return parseIntParameter(textParameter(parameters, key));
}

std::string textParameter(const AdParameters& parameters, const std::string& key)
{
    const auto found = parameters.find(key);
    return found == parameters.end() ? std::string() : found->second;
}

bool hasParameter(const AdParameters& parameters, const std::string& key)
{
    return parameters.count(key) != 0;
}

std::string jsonObjectText(const std::map<std::string, std::string>& values)
{
    util::JSON object = util::JSON::Members();
    for (const auto& entry : values)
        object[entry.first] = entry.second;
    return object.toString(false);
}

}
}

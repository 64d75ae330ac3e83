/*
 * Turns the service's JSON answer into a flat table of strings; parseConfigurationResponse finds
 * the "config" object and configurationTableOf converts its members.
 */
#include "Client/core/ConfigurationResponse.h"

#include "Client/core/Exception.h"
#include "Client/core/ValueText.h"
#include "Quillon/source/util/JSON.h"

namespace svc {

ConfigurationTable configurationTableOf(const util::JSON& config)
{
    ConfigurationTable table;
    for (const auto& member : config.getObject())
    {
        const util::JSON& value = member.second;
        switch (value.getType())
        {
        case util::JSON::Type::Bool: table[member.first] = toString(value.getBool()); break;
        // The cast makes negative numbers wrap: -1 becomes 18446744073709551615.
        case util::JSON::Type::Number: table[member.first] = toString(static_cast<uint64_t>(value.getLong())); break;
        case util::JSON::Type::String: table[member.first] = value.getString(); break;
        default:
            // One such member, a null or a nested object for example, discards the whole table.
            throw Exception("JSON parse error when parsing session configuration: unsupported property value type");
        }
    }
    return table;
}

ConfigurationTable parseConfigurationResponse(const std::string& text)
{
    util::JSON response;
    response.parse(text);
    // A "config" that is not an object counts as missing.
    if (!response.hasObject("config"))
        return ConfigurationTable();
    return configurationTableOf(response.at("config"));
}

}

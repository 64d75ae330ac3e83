#pragma once
// The configuration service's answer: a JSON object whose "config" object
// holds one property per member. Bools become "true"/"false", numbers their
// 64-bit integer value in unsigned decimal, strings themselves.

#include <map>
#include <string>

namespace util {
class JSON;
}

namespace svc {

using ConfigurationTable = std::map<std::string, std::string>;

// No "config" object: an empty table. Throws the JSON reader's ParseError for
// text that is not JSON, and svc::Exception "JSON parse error when parsing
// session configuration: unsupported property value type" for a property of
// another type.
ConfigurationTable parseConfigurationResponse(const std::string& text);
// The members of one "config" object; util::JSON::BadType when it is none.
ConfigurationTable configurationTableOf(const util::JSON& config);

}

#pragma once
// Small strings of the cloud client kept in the framework's registry, all in
// its "cloud" object. No state of its own: make one where needed. Any thread.

#include <string>

namespace svc {

class CloudRegistry
{
public:
    // Creates "cloud" when missing. Throws util::JSON::BadType, leaving the
    // registry as it was, when "cloud" holds something other than an object,
    // and the registry's write failure (io::IOException, lang::Exception) when
    // the value was not saved to its file.
    void setValue(const std::string& key, const std::string& value) const;
    // "" when "cloud", the key or a string under it is missing.
    std::string getValue(const std::string& key) const;
};

}

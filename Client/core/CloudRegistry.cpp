#include "Client/core/CloudRegistry.h"

#include "Quillon/source/util/RegistryAccessor.h"

namespace svc {

namespace {

const char CloudMember[] = "cloud";

}

void CloudRegistry::setValue(const std::string& key, const std::string& value) const
{
    util::RegistryAccessor access;
    // Member access makes a missing (or null) registry and "cloud" objects, and
    // throws BadType for anything else before changing a thing.
    util::RegistryAccessor::getRegistry()[CloudMember][key] = value;
    // A value that did not reach the file (a refresh token, say) must not look saved.
    access.save();
}

std::string CloudRegistry::getValue(const std::string& key) const
{
    util::RegistryAccessor access;
    const util::JSON& registry = util::RegistryAccessor::getRegistry();
    if (registry.hasObject(CloudMember) && registry.at(CloudMember).hasString(key))
        return registry.at(CloudMember).getString(key);
    return "";
}

}

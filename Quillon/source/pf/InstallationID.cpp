/*
 * Returns the installation's identifier from the registry, generating and storing a UUID there if
 * the entry is not a string.
 */
#include "Quillon/source/pf/InstallationID.h"

#include "Quillon/source/pf/UUID.h"
#include "Quillon/source/util/RegistryAccessor.h"

namespace pf {

std::string getInstallationID()
{
    util::RegistryAccessor accessor;
    // Held by reference, so the assignment below changes the registry entry itself and later calls
    // find the same identifier.
    util::JSON& identifier = util::RegistryAccessor::getRegistry()["quillon"]["installationID"];
    if (!identifier.isString())
        identifier = UUID().generateUUID();
    return identifier.getString();
}

}

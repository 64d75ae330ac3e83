/*
 * Both functions work on the same registry entry, so a reset shows in the next read.
 */
#include "Client/identity/AccountUUID.h"

#include "Quillon/source/pf/InstallationID.h"
#include "Quillon/source/pf/UUID.h"
#include "Quillon/source/util/RegistryAccessor.h"

namespace svc {

std::string getAccountUUID()
{
    util::RegistryAccessor access;
    util::JSON& uuid = util::RegistryAccessor::getRegistry()["id"]["accountUUID"];
    // uuid refers into the registry, so the assignment stores the value there.
    if (!uuid.isString())
        uuid = pf::getInstallationID();
    return uuid.getString();
}

void resetAccountUUID()
{
    util::RegistryAccessor access;
    util::RegistryAccessor::getRegistry()["id"]["accountUUID"] = pf::UUID().generateUUID();
}

}

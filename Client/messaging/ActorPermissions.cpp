/*
 * Keeps a table from account id to permission level and refuses bad arguments by throwing before
 * the table changes.
 */
#include "Client/core/Exception.h"
#include "Client/messaging/Messaging.h"

namespace svc {

void Messaging::ActorPermissions::setPermission(const std::string& accountId, int32_t level)
{
    if (accountId.empty())
        throw Exception("ActorPermission::setPermission: Invalid 'accountId' parameter.");
    // The highest level accepted is 3: a level of 3 passes, 4 throws.
    if (level > 3)
        throw Exception("ActorPermission::setPermission: Invalid 'permissions' parameter.");
    m_levels.insert({accountId, level});
}

void Messaging::ActorPermissions::removePermission(const std::string& accountId)
{
    if (accountId.empty())
        throw Exception("ActorPermission::removePermission: Invalid 'accountId' parameter.");
    m_levels.erase(accountId);
}

}

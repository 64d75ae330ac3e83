/*
 * Keeps one table from class name to service class, filled with the built-in entries on first
 * access. Lookups, registrations and resets all work on that table, without a lock.
 */
#include "Client/social/SocialServiceClass.h"

#include <map>

#include "Client/social/FacebookService.h"
#include "Client/social/GameCenterService.h"
#include "Client/social/TwitterService.h"

namespace svc {

namespace {

std::map<std::string, SocialServiceClass> builtInClasses()
{
    std::map<std::string, SocialServiceClass> classes;
    for (const SocialServiceClass& serviceClass :
         {FacebookService::serviceClass(), TwitterService::serviceClass(), GameCenterService::serviceClass()})
        classes[serviceClass.className] = serviceClass;
    return classes;
}

std::map<std::string, SocialServiceClass>& classes()
{
    static std::map<std::string, SocialServiceClass> table = builtInClasses();
    return table;
}

}

const SocialServiceClass* findSocialServiceClass(const std::string& className)
{
    const auto found = classes().find(className);
    // Points into the map: adding other names leaves it valid, registering this name again changes
    // what it points to, and unregistering the name or a reset ends its validity.
    return found != classes().end() ? &found->second : nullptr;
}

void registerSocialServiceClass(const SocialServiceClass& serviceClass)
{
    classes()[serviceClass.className] = serviceClass;
}

void unregisterSocialServiceClass(const std::string& className)
{
    classes().erase(className);
}

void resetSocialServiceClasses()
{
    classes() = builtInClasses();
}

}

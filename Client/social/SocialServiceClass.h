#pragma once
// The network service classes the program holds, looked up by class name as
// the social service manager and the selection row do ("FacebookService",
// "TwitterService", "GameCenterService"). A name without an entry is a class
// the program does not have. The built-in classes are there from the start;
// tests add and remove their own. Main thread.

#include <functional>
#include <memory>
#include <string>

namespace svc {

class BaseSocialService;

struct SocialServiceClass
{
    std::string className;
    // The network can be used on this device and build.
    std::function<bool()> isAvailable;
    // The registration name of the class's instances.
    std::function<std::string()> serviceName;
    // A new instance, or null when it fails to initialise.
    std::function<std::shared_ptr<BaseSocialService>()> create;
    // Empty for classes that take no client secret.
    std::function<void(const std::string&)> setClientSecret;
};

// Null when the program has no class of that name.
const SocialServiceClass* findSocialServiceClass(const std::string& className);
// Replaces an entry of the same name.
void registerSocialServiceClass(const SocialServiceClass& serviceClass);
void unregisterSocialServiceClass(const std::string& className);
// Back to the built-in classes alone.
void resetSocialServiceClasses();

}

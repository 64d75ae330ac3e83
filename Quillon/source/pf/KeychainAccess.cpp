/*
 * Translates plain keys into the controller's key paths and forwards each read, write and removal
 * to the one shared KeychainAccessController. The class holds no state of its own; buffering,
 * locking and failures are the controller's.
 */
#include "Quillon/source/pf/KeychainAccess.h"

#include "Quillon/source/pf/KeychainAccessController.h"

namespace pf {

namespace {

KeychainAccessController& controller()
{
    return KeychainAccessController::sharedKeychainBindingsController();
}

// The prefix has to match the one the controller strips: key "token" travels as "values.token".
// The controller ignores writes to a path without it and reads none from it.
std::string pathOf(const std::string& key)
{
    return "values." + key;
}

}

KeychainAccess& KeychainAccess::sharedKeychainBindings()
{
    return controller().keychainBindings();
}

std::optional<std::string> KeychainAccess::objectForKey(const std::string& key)
{
    return controller().valueForKeyPath(pathOf(key));
}

std::optional<std::string> KeychainAccess::stringForKey(const std::string& key)
{
    return objectForKey(key);
}

// The value comes before the key. Both are strings, so swapped arguments would still compile.
void KeychainAccess::setObject(const std::string& value, const std::string& key)
{
    controller().setValueForKeyPath(value, pathOf(key));
}

void KeychainAccess::setString(const std::string& value, const std::string& key)
{
    setObject(value, key);
}

void KeychainAccess::setObject(const std::string& value, const std::string& key, const std::string& accessible)
{
    controller().setValueForKeyPath(value, pathOf(key), accessible);
}

void KeychainAccess::setString(const std::string& value, const std::string& key, const std::string& accessible)
{
    setObject(value, key, accessible);
}

// An empty optional is the controller's request to delete the item and drop its buffered value.
void KeychainAccess::removeObjectForKey(const std::string& key)
{
    controller().setValueForKeyPath(std::nullopt, pathOf(key));
}

}

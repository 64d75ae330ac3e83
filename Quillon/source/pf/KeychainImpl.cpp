/*
 * Serves the framework's keychain strings through static calls that all go to the shared
 * KeychainAccess bindings.
 */
#include "Quillon/source/pf/KeychainImpl.h"

#include "Quillon/source/pf/KeychainAccess.h"

namespace pf {

bool KeychainImpl::has(const std::string& key)
{
    return KeychainAccess::sharedKeychainBindings().stringForKey(key).has_value();
}

// A stored empty string reads the same as a missing one; has() tells them apart.
std::string KeychainImpl::get(const std::string& key)
{
    return KeychainAccess::sharedKeychainBindings().stringForKey(key).value_or("");
}

void KeychainImpl::set(const std::string& key, const std::string& value)
{
    // The order turns round here: this class takes the key first, the bindings take the value
    // first.
    KeychainAccess::sharedKeychainBindings().setObject(value, key);
}

}

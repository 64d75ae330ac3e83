#pragma once
// The keychain bindings handed to callers: each key is reached as the key path
// "values." followed by the key of the shared KeychainAccessController.

#include <optional>
#include <string>

namespace pf {

class KeychainAccess
{
public:
    static KeychainAccess& sharedKeychainBindings();

    std::optional<std::string> objectForKey(const std::string& key);
    std::optional<std::string> stringForKey(const std::string& key);
    // Throw the controller's lang::Exception when the keychain refuses.
    void setObject(const std::string& value, const std::string& key);
    void setString(const std::string& value, const std::string& key);
    void setObject(const std::string& value, const std::string& key, const std::string& accessible);
    void setString(const std::string& value, const std::string& key, const std::string& accessible);
    void removeObjectForKey(const std::string& key);
};

}

#pragma once
// The process-wide store of the framework's keychain strings: generic-password
// items of the service "com.tamber.GenericKeychainSuite", one per key, with a
// buffer of the values last seen. Reached through KeychainAccess (the bindings)
// or KeychainImpl. Any thread: one mutex serialises the buffer and the items.

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace pf {

class KeychainAccess;

class KeychainAccessController
{
public:
    static KeychainAccessController& sharedKeychainBindingsController();

    KeychainAccess& keychainBindings();
    static std::string serviceName();
    // The application's bundle seed: none on this system.
    std::optional<std::string> bundleSeedID();
    // The bundle seed, ".", the service name; the service name alone without a seed.
    std::string getAccessGroupName();

    // The stored string; none when the keychain has no such item or fails.
    std::optional<std::string> stringForKey(const std::string& key);
    // Adds, updates or (with none) deletes the item. Throws lang::Exception
    // "Keychain could not add a string. Error code:{0}", "... update a string
    // ..." or "Keychain could not delete item. Error code:{0}" with the status.
    void storeString(const std::optional<std::string>& value, const std::string& key,
                     const std::string& accessible);

    // Key paths: "values." followed by a key reach the keychain through the
    // buffer; a read answers the buffer after refreshing it from the keychain,
    // so a value removed by another party still reads as the last one seen.
    std::optional<std::string> valueForKeyPath(const std::string& path);
    void setValueForKeyPath(const std::optional<std::string>& value, const std::string& path);
    void setValueForKeyPath(const std::optional<std::string>& value, const std::string& path,
                            const std::string& accessible);

    // Forgets the buffered values, for a keychain that was replaced as a whole.
    void forgetBufferedValues();

private:
    KeychainAccessController() = default;

    std::recursive_mutex m_mutex;
    std::map<std::string, std::string> m_values;
};

}

/*
 * Keeps strings in the platform keychain and mirrors the values last seen in m_values. Callers
 * come in with a key path, which keyOfPath reduces to the bare key. Reads refresh the buffer from
 * the keychain and then answer from the buffer; writes go to the keychain first and reach the
 * buffer only if that did not throw. The key-path methods hold m_mutex across both steps, so the
 * two stay in line between threads.
 */
#include "Quillon/source/pf/KeychainAccessController.h"

#include "Platform/Keychain/Keychain.h"
#include "Quillon/source/lang/Throwable.h"
#include "Quillon/source/pf/KeychainAccess.h"

namespace pf {

namespace {

const char ValuesPrefix[] = "values.";
// The number of characters in ValuesPrefix, without the terminating zero; change the two together.
const size_t ValuesPrefixLength = 7;

// "values.token" gives the key "token", and "values." alone gives an empty key. A path shorter
// than the prefix simply compares unequal, and key is then left untouched.
bool keyOfPath(const std::string& path, std::string& key)
{
    if (path.compare(0, ValuesPrefixLength, ValuesPrefix) != 0)
        return false;
    key = path.substr(ValuesPrefixLength);
    return true;
}

// The status replaces {0} in the message, so each caller's text needs that placeholder to show it.
void throwOnFailure(int32_t status, const char* message)
{
    if (status != keychain::kSuccess)
        throw lang::Exception(lang::Format(message, status));
}

}

// Built on the first call, which the language makes safe across threads. The constructor is
// private, so callers share this instance with its mutex and buffer.
KeychainAccessController& KeychainAccessController::sharedKeychainBindingsController()
{
    static KeychainAccessController controller;
    return controller;
}

KeychainAccess& KeychainAccessController::keychainBindings()
{
    static KeychainAccess bindings;
    return bindings;
}

std::string KeychainAccessController::serviceName()
{
    return "com.tamber.GenericKeychainSuite";
}

std::optional<std::string> KeychainAccessController::bundleSeedID()
{
    return std::nullopt;
}

std::string KeychainAccessController::getAccessGroupName()
{
    const std::optional<std::string> seed = bundleSeedID();
    return seed ? *seed + "." + serviceName() : serviceName();
}

// Asks the keychain directly, past the buffer and without taking the lock. A missing item and a
// failed read look the same to the caller.
std::optional<std::string> KeychainAccessController::stringForKey(const std::string& key)
{
    std::string value;
    if (keychain::CopyItem(serviceName(), key, value) != keychain::kSuccess)
        return std::nullopt;
    return value;
}

void KeychainAccessController::storeString(const std::optional<std::string>& value, const std::string& key,
                                           const std::string& accessible)
{
    // setValueForKeyPath calls in here with the lock already held, so the mutex must be recursive;
    // a plain one would deadlock. The lock also keeps another caller of this method from slipping
    // between the look-up and the write.
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!value)
    {
        throwOnFailure(keychain::DeleteItem(serviceName(), key), "Keychain could not delete item. Error code:{0}");
        return;
    }
    // The keychain has separate calls for new and existing items, so a look-up picks one. An empty
    // string that is stored counts as existing.
    if (stringForKey(key))
        throwOnFailure(keychain::UpdateItem(serviceName(), key, *value, accessible),
                       "Keychain could not update a string. Error code:{0}");
    else
        throwOnFailure(keychain::AddItem(serviceName(), key, *value, accessible),
                       "Keychain could not add a string. Error code:{0}");
}

std::optional<std::string> KeychainAccessController::valueForKeyPath(const std::string& path)
{
    std::string key;
    if (!keyOfPath(path, key))
        return std::nullopt;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // A failed or empty read leaves the buffer entry as it was, so the answer below can be a value
    // seen earlier. Such an entry goes away only when none is set for the key or through
    // forgetBufferedValues.
    if (const std::optional<std::string> stored = stringForKey(key))
        m_values[key] = *stored;
    const auto found = m_values.find(key);
    if (found == m_values.end())
        return std::nullopt;
    return found->second;
}

void KeychainAccessController::forgetBufferedValues()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_values.clear();
}

void KeychainAccessController::setValueForKeyPath(const std::optional<std::string>& value, const std::string& path)
{
    setValueForKeyPath(value, path, keychain::kAccessibleWhenUnlocked);
}

void KeychainAccessController::setValueForKeyPath(const std::optional<std::string>& value, const std::string& path,
                                                  const std::string& accessible)
{
    std::string key;
    if (!keyOfPath(path, key))
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Compared with the keychain, not the buffer: if another party removed the item, setting the
    // same value adds it again.
    const std::optional<std::string> stored = stringForKey(key);
    // The same value again changes nothing in the keychain.
    if (!stored || stored != value)
        storeString(value, key, accessible);
    // Reached only when the keychain accepted the change or needed none. A refusal throws above
    // and leaves the buffer with its former value.
    if (value)
        m_values[key] = *value;
    else
        m_values.erase(key);
}

}

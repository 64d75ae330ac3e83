#pragma once
// The framework's own use of the keychain: strings by key through the shared
// bindings.

#include <string>

namespace pf {

class KeychainImpl
{
public:
    static bool has(const std::string& key);
    // "" when there is none.
    static std::string get(const std::string& key);
    // Throws lang::Exception when the keychain refuses.
    static void set(const std::string& key, const std::string& value);
};

}

#pragma once
// The registry's 32-byte key. The application supplies it at start-up; when it
// supplies none, the registry makes a random key once per installation and
// keeps it in a file of its own in the application-data folder, readable by
// the user alone. A key is held only for one load or flush and wiped after.

#include <cstddef>
#include <vector>

namespace util {

// An empty key clears the setting. Throws lang::Exception for a key that is
// not 32 bytes long.
void setRegistryKey(const std::vector<unsigned char>& key);

class RegistryKey
{
public:
    static const size_t Size = 32;
    static const char* const FileName;  // "quillon.registry.key"

    // The configured key, or the installation's key file, made when missing.
    // Throws lang::Exception (io::IOException for file failures).
    static RegistryKey obtain();

    RegistryKey(const RegistryKey& other) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    RegistryKey(RegistryKey&& other) noexcept;
    ~RegistryKey();

    const std::vector<unsigned char>& bytes() const { return m_bytes; }

private:
    explicit RegistryKey(std::vector<unsigned char>&& bytes) : m_bytes(std::move(bytes)) {}

    std::vector<unsigned char> m_bytes;
};

}

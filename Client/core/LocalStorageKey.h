#pragma once
// The 32-byte key of every local storage file. The application may supply it
// at start-up; when it supplies none, a random key is made once per
// installation and kept in a file of its own in the application-data folder,
// readable by the user alone. Two processes starting at once make one key: the
// file is made under a lock file ("cloud.localstorage.key.lock") and never
// replaced, and the loser reads the winner's. The bytes are wiped when a
// holder goes away.

#include <cstddef>
#include <vector>

namespace svc {

// An empty key clears the setting. Throws svc::Exception for a key that is not
// 32 bytes long.
void setLocalStorageKey(const std::vector<unsigned char>& key);

class LocalStorageKey
{
public:
    static const size_t Size = 32;
    static const char* const FileName;  // "cloud.localstorage.key"

    // The configured key, or the installation's key file, made when missing.
    // Throws std::exception family errors when the file cannot be read or made.
    static LocalStorageKey obtain();

    LocalStorageKey(const LocalStorageKey& other) = delete;
    LocalStorageKey& operator=(const LocalStorageKey&) = delete;
    LocalStorageKey(LocalStorageKey&& other) noexcept;
    ~LocalStorageKey();

    const std::vector<unsigned char>& bytes() const { return m_bytes; }

private:
    explicit LocalStorageKey(std::vector<unsigned char>&& bytes) : m_bytes(std::move(bytes)) {}

    std::vector<unsigned char> m_bytes;
};

}

#pragma once
// The 32-byte key of the analytics event file: random, made once per
// installation and kept in a file of its own in the application-data folder,
// readable by the user alone. Two processes starting at once make one key:
// the file is made under a lock file and never replaced, and the loser reads
// the winner's. The bytes are wiped when a holder goes away.

#include <cstddef>
#include <vector>

namespace svc {
namespace analytics {

class EventLogKey
{
public:
    static const size_t Size = 32;
    static const char* const FileName;  // "svc_analog.key"

    // Throws svc::Exception (io::IOException for file failures).
    static EventLogKey obtain();

    EventLogKey(const EventLogKey&) = delete;
    EventLogKey& operator=(const EventLogKey&) = delete;
    EventLogKey(EventLogKey&& other) noexcept;
    ~EventLogKey();

    const std::vector<unsigned char>& bytes() const { return m_bytes; }

private:
    explicit EventLogKey(std::vector<unsigned char>&& bytes) : m_bytes(std::move(bytes)) {}

    std::vector<unsigned char> m_bytes;
};

}
}

// Feeds arbitrary bytes to the readers of what the push and time services send: the service part
// of a remote notification's payload (which promises never to throw) and the time answer (which
// throws only the client's exception), and checks a signature over the bytes as the network time
// does. None may crash.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Client/core/Exception.h"
#include "Client/identity/NetworkTime.h"
#include "Client/identity/Time.h"
#include "Client/notifications/Notifications.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string payload(reinterpret_cast<const char*>(data), size);
    const std::string id = svc::Notifications::serviceIdFromRemoteNotification(payload);
    const std::pair<std::string, std::string> info = svc::Notifications::serviceInfoFromRemoteNotification(payload);
    // The two readers agree on the id.
    if (id != info.first)
        std::abort();
    try
    {
        svc::readTimeAnswer(payload);
    }
    catch (const svc::Exception&)
    {
    }
    const std::string signature = svc::networkTimeSignature(svc::networkTimeSigningKey(payload), static_cast<int64_t>(size));
    if (signature.empty() || signature.find('=') != std::string::npos)
        std::abort();
    return 0;
}

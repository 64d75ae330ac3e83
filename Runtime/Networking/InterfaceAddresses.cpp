#include "Runtime/Networking/InterfaceAddresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdio>
#include <cstring>

int GetInterfaceAddresses(uint8_t (&buffer)[kInterfaceAddressSlots * kInterfaceAddressSlotSize])
{
    std::memset(buffer, 0, sizeof(buffer));
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
    {
        std::fprintf(stderr, "Error getting interface addresses\n");
        return 0;
    }
    size_t count = 0;
    for (ifaddrs* entry = interfaces; entry != nullptr && count < kInterfaceAddressSlots; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_UP) == 0)
            continue;
        char* slot = reinterpret_cast<char*>(buffer + count * kInterfaceAddressSlotSize);
        const in_addr address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
        if (inet_ntop(AF_INET, &address, slot, kInterfaceAddressSlotSize) == nullptr)
        {
            std::printf("%s: inet_ntop failed!\n", entry->ifa_name);
            std::memset(slot, 0, kInterfaceAddressSlotSize);
            continue;
        }
        if (std::strcmp(slot, "127.0.0.1") == 0)
        {
            std::memset(slot, 0, kInterfaceAddressSlotSize);
            continue;
        }
        ++count;
    }
    freeifaddrs(interfaces);
    return static_cast<int>(count);
}

#pragma once
// The device's own IPv4 addresses, as the master-server registration publishes them: up to 10
// slots of 16 bytes, each an address as NUL-terminated dotted text. 127.0.0.1 is not listed.
#include <cstddef>
#include <cstdint>

constexpr size_t kInterfaceAddressSlots = 10;
constexpr size_t kInterfaceAddressSlotSize = 16;

// Zeroes the buffer and fills it; the number of addresses written.
int GetInterfaceAddresses(uint8_t (&buffer)[kInterfaceAddressSlots * kInterfaceAddressSlotSize]);

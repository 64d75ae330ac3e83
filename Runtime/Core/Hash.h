#pragma once
// Non-cryptographic hashes of byte ranges.

#include <cstddef>
#include <cstdint>

// The incremental MurmurHash2 variant (multiplier 0x5bd1e995, shift 24).
uint32_t MurmurHash2A(const void* bytes, size_t length, uint32_t seed);
// The 64-bit Murmur variant for 64-bit machines (multiplier 0xc6a4a7935bd1e995, shift 47).
uint64_t MurmurHash64A(const void* bytes, size_t length, uint64_t seed);

// Standard CRC-32: polynomial 0x04C11DB7 reflected, initial value and final complement.
uint32_t CRC32(const void* bytes, size_t length);
// One step of a CRC-32 over several ranges: start at 0xFFFFFFFF, complement at the end.
uint32_t Crc32Update(uint32_t crc, const void* bytes, size_t length);
// Over a zero-terminated string, without its terminator.
uint32_t CRC32(const char* text);

#pragma once
// The decompressed body bytes that live LZMA streams hold in memory, counted
// across every download, and the limit on their sum. A small LZMA body can
// declare and expand to a very large one: this bounds what all of them
// together may take.

#include <cstdint>
#include <string>

inline constexpr uint64_t kDefaultLzmaStreamMemoryLimit = 1ull << 30;

// 0 restores the default.
void SetLzmaStreamMemoryLimit(uint64_t bytes);
uint64_t GetLzmaStreamMemoryLimit();
uint64_t GetLzmaStreamMemoryInUse();

// False, reserving nothing, when the bytes would take the sum past the limit.
bool ReserveLzmaStreamMemory(uint64_t bytes);
void ReleaseLzmaStreamMemory(uint64_t bytes);

// The stream's error when a reservation was refused.
std::string LzmaStreamMemoryLimitError();

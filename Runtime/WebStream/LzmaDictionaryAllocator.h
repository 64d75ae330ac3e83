#pragma once
// The allocator behind every buffer of the LZMA decoders. Dictionaries of
// exactly 8 MiB, the common case, reuse one process-wide block instead of a
// fresh allocation per download; only one decoder holds it at a time.

#include <cstddef>

inline constexpr size_t kLzmaSharedDictionarySize = 0x800000;

void* LzmaDictionaryAllocate(size_t size);
// The shared block is only marked free; anything else is freed.
void LzmaDictionaryFree(void* block);
// Frees the shared block at shutdown (it must not be in use).
void ReleaseLzmaSharedDictionary();

#pragma once
// The directory at the start of a web-file stream's body: a count, then per
// file a NUL-terminated name, a body offset and a size (big-endian 32-bit).

#include <cstddef>
#include <cstdint>

class FileStream;

// The directory of a memory stream must lie within its first block.
inline constexpr uint32_t kWebStreamDirectoryMaxSize = 102400;

extern const char kWebStreamDirectoryError[];   // "Invalid Zelvo Web File (Can't read Directory)."

// Rebuilds the stream's directory from the directory bytes at data. A missing
// field, or a file that would run past the body, sets the stream's error.
bool ReadWebStreamDirectory(FileStream& stream, const uint8_t* data, size_t length);

// The same over block 0 of a memory stream. With no blocks yet it succeeds and
// leaves the directory alone. In tolerant mode a failure (often a directory not
// complete yet) leaves the stream's error alone.
bool ReadDirectoryFromBlocks(FileStream& stream, bool tolerant);

// The body bytes the directory at data accounts for: the end of its last
// file, or of the directory itself. False while the directory is incomplete.
bool ReadWebStreamDirectoryExtent(const uint8_t* data, size_t length, uint64_t& extent);

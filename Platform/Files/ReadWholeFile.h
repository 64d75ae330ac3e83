#pragma once
// A small file read whole into memory, refused once it grows past a limit (a store's file that a
// fault or a hostile hand made huge must not take the memory with it).

#include <cstddef>
#include <string>

namespace files
{
enum class WholeRead
{
    Read,
    CannotOpen,
    TooLarge,    // past the limit; what was read up to it is in the text
    CannotRead,
};

// Appends the file's bytes to `text`.
WholeRead ReadWholeFile(const std::string& path, size_t maxSize, std::string& text);
}  // namespace files

/*
 * Appends a file to a string in chunks of 4096 bytes and stops before the limit would be passed.
 */
#include "Platform/Files/ReadWholeFile.h"

#include <cstdio>

namespace files
{
WholeRead ReadWholeFile(const std::string& path, size_t maxSize, std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return WholeRead::CannotOpen;
    const size_t start = text.size();
    char chunk[4096];
    size_t count = 0;
    bool fits = true;
    while ((count = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
    {
        // Text present before the call does not count. With a limit of 5000, a file of 6000 bytes
        // adds 4096, then 6000 > 5000 refuses the second chunk whole.
        if (text.size() - start + count > maxSize)
        {
            fits = false;
            break;
        }
        text.append(chunk, count);
    }
    // fread gives 0 both at the end and on an error; ferror tells them apart and must be asked
    // before fclose.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (!fits)
        return WholeRead::TooLarge;
    if (failed)
        return WholeRead::CannotRead;
    return WholeRead::Read;
}
}  // namespace files

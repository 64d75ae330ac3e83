/*
 * Builds and recognises the names placed beside a file, and splits paths into folder and name.
 * TemporaryNameOf and IsTemporaryNameOf share the mark and the random length, so a change to the
 * form must reach both. No file is created or looked up here: a name may already be taken, and
 * callers must be ready to try another.
 */
#include "Platform/Files/FileNames.h"

#include <sys/random.h>
#include <unistd.h>

namespace files
{
namespace
{
const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
const char kTemporaryMark[] = ".tmp.";

bool IsUniqueCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
}  // namespace

std::string UniqueCharacters()
{
    unsigned char bytes[kUniqueCharacters] = {};
    if (::getrandom(bytes, sizeof(bytes), 0) != static_cast<ssize_t>(sizeof(bytes)))
    {
        // Without random bytes the name still differs per process and per call; the exclusive
        // create keeps it unique.
        static unsigned counter = 0;
        const unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u + ++counter * 40503u;
        // The shifts are 0, 5, 10, 15, 20 and 25, so each byte takes a different, overlapping part
        // of the seed.
        for (size_t i = 0; i < sizeof(bytes); ++i)
            bytes[i] = static_cast<unsigned char>(seed >> (i * 5));
    }
    std::string text;
    // sizeof counts the terminating null, hence the - 1: the divisor is 62, and byte 200 gives
    // index 14, the letter 'o'.
    for (unsigned char byte : bytes)
        text += kAlphabet[byte % (sizeof(kAlphabet) - 1)];
    return text;
}

std::string TemporaryNameOf(const std::string& path, const std::string& ending)
{
    return path + kTemporaryMark + UniqueCharacters() + ending;
}

std::string SetAsideNameOf(const std::string& path, const std::string& suffix)
{
    return path + suffix + "." + UniqueCharacters();
}

bool IsTemporaryNameOf(const std::string& name, const std::string& fileName, const std::string& ending)
{
    const std::string prefix = fileName + kTemporaryMark;
    // The length test comes first and keeps the compares and the loop below inside `name`. For
    // "a.db" without an ending it must be 4 + 5 + 6 = 15.
    if (name.size() != prefix.size() + kUniqueCharacters + ending.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - ending.size(), ending.size(), ending) != 0)
        return false;
    for (size_t i = prefix.size(); i < prefix.size() + kUniqueCharacters; ++i)
        if (!IsUniqueCharacter(name[i]))
            return false;
    return true;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // "/a" is in "/", where cutting at the slash would give an empty string; "/a/b" is in "/a".
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace files

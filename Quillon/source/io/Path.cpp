#include "Quillon/source/io/Path.h"

#include <algorithm>

#include "Quillon/source/io/IOException.h"

namespace io {

namespace {

bool isSlash(char c)
{
    return c == '/' || c == '\\';
}

// Removes "./" components and "component/../" pairs. A ".." at the start of
// what is left stops the work; a final "." or ".." without a slash stays.
std::string normalise(const std::string& path)
{
    std::string out;
    out.reserve(path.size());
    const size_t n = path.size();
    size_t i = 0;
    while (i < n)
    {
        // i is at the start of a component.
        if (path[i] == '.' && i + 1 < n && path[i + 1] == '/')
        {
            i += 2;
            continue;
        }
        if (path[i] == '.' && i + 2 < n && path[i + 1] == '.' && path[i + 2] == '/')
        {
            if (out.empty())
            {
                out.append(path, i, std::string::npos);
                break;
            }
            // Drop the last component of `out` (it ends in "/"); a root "/" stays.
            size_t previous = out.size() >= 2 ? out.rfind('/', out.size() - 2) : std::string::npos;
            if (out != "/")
                out.resize(previous == std::string::npos ? 0 : previous + 1);
            i += 3;
            continue;
        }
        size_t slash = path.find('/', i);
        size_t end = slash == std::string::npos ? n : slash + 1;
        out.append(path, i, end - i);
        i = end;
    }
    return out;
}

}

Path::Path(const std::string& path)
{
    build(path, nullptr);
}

Path::Path(const char* path)
{
    build(path != nullptr ? std::string(path) : std::string(), nullptr);
}

Path::Path(const std::string& first, const std::string& second)
{
    build(first, &second);
}

Path::Path(const Path& first, const std::string& second)
{
    build(first.getFullPath(), &second);
}

void Path::build(const std::string& first, const std::string* second)
{
    std::string full = first;
    if (second != nullptr)
    {
        size_t skip = (!first.empty() && !second->empty() && isSlash((*second)[0])) ? 1 : 0;
        if (!first.empty() && !isSlash(first.back()))
            full += '/';
        full.append(*second, skip, std::string::npos);
    }
    std::replace(full.begin(), full.end(), '\\', '/');
    full = normalise(full);

    // Paths here have no drive letters: a ':' is part of a name ("avatar:42.png").
    const std::string drive;
    size_t lastSlash = full.rfind('/');
    size_t nameStart = lastSlash == std::string::npos ? 0 : lastSlash + 1;
    const std::string directory = full.substr(0, nameStart);
    const std::string fileName = full.substr(nameStart);
    size_t dot = fileName.rfind('.');
    const std::string name = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : fileName.substr(dot);

    // Every part with its terminator must fit into the working area.
    size_t used = 0;
    const std::string* parts[] = {&full, &drive, &directory, &name, &extension};
    for (const std::string* part : parts)
    {
        const size_t needed = used + part->size() + 1;
        if (needed > static_cast<size_t>(BufferSize))
        {
            const std::string stored = full.substr(0, static_cast<size_t>(BufferSize) - 1);
            throw IOException(lang::Format("Path name buffer overflow, {0} bytes. Initial path name was \"{1}\".",
                                           static_cast<double>(needed), stored));
        }
        used = needed;
    }
    m_full = full;
    m_drive = drive;
    m_directory = directory;
    m_name = name;
    m_extension = extension;
}

Path Path::getParent() const
{
    std::string text = m_full;
    if (!text.empty() && text.back() == '/')
        text.pop_back();
    size_t slash = text.rfind('/');
    return Path(slash == std::string::npos ? std::string() : text.substr(0, slash));
}

}

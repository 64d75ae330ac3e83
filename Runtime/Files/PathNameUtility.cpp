/*
 * Joins, splits and normalizes path names purely as text; the disk is never consulted, so links
 * and missing folders play no part. SimplifyPath is the longest route: RemovePathRoot turns
 * backslashes into slashes, SplitPathComponents cuts the text up, and the kept components are
 * joined again. The functions share no state, and all but ConvertBackslashesToSlashes, which edits
 * its argument, return a new value.
 */
#include "Runtime/Files/PathNameUtility.h"

namespace
{
char FoldAsciiCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
}

std::string AppendPathName(const std::string& a, const std::string& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    bool aEndsWithSlash = a.back() == '/';
    bool bStartsWithSlash = b.front() == '/';
    if (aEndsWithSlash && bStartsWithSlash)
        return a + b.substr(1);
    if (!aEndsWithSlash && !bStartsWithSlash)
        return a + "/" + b;
    return a + b;
}

std::string AppendPathNameExtension(const std::string& path, const std::string& extension)
{
    if (extension.empty())
        return path;
    return path + "." + extension;
}

std::string GetPathNameExtension(const std::string& path)
{
    // Counting i as one past the character lets an unsigned index stop at 0 and makes i the start
    // of the extension.
    for (size_t i = path.size(); i > 0; --i)
    {
        char c = path[i - 1];
        if (c == '.')
            return path.substr(i);
        // A dot further left belongs to a folder: "dir.x/file" has no extension.
        if (c == '/')
            break;
    }
    return std::string();
}

std::string DeletePathNameExtension(const std::string& path)
{
    size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return path;
    size_t slash = path.rfind('/');
    // In "dir.x/file" the dot is at 3 and the slash at 5, so the dot is the folder's and nothing
    // is cut.
    if (slash != std::string::npos && slash > dot)
        return path;
    return path.substr(0, dot);
}

std::string GetLastPathNameComponent(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DeleteLastPathNameComponent(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::vector<std::string> SplitPathComponents(const char* text, size_t length, char separator)
{
    std::vector<std::string> components;
    size_t start = 0;
    // The extra step at i == length closes the last piece as a separator would. That test comes
    // first, so text[length] is never read.
    for (size_t i = 0; i <= length; ++i)
    {
        if (i == length || text[i] == separator)
        {
            if (i > start)
                components.emplace_back(text + start, i - start);
            start = i + 1;
        }
    }
    return components;
}

void ConvertBackslashesToSlashes(std::string& path)
{
    for (char& c : path)
    {
        if (c == '\\')
            c = '/';
    }
}

size_t SkipPathSeparators(const std::string& path, size_t start, int n)
{
    size_t result = start;
    size_t from = start;
    // "a/b/c" from 0 with n = 2 moves to 2, then 4; n = 5 also ends at 4. With no slash at all the
    // result stays at start.
    for (int found = 0; found < n; ++found)
    {
        size_t slash = path.find('/', from);
        if (slash == std::string::npos)
            break;
        result = slash + 1;
        from = slash + 1;
    }
    return result;
}

std::string RemovePathRoot(const std::string& original)
{
    // POSIX paths carry no drive, device or server-share prefix: "//data/x"
    // names "/data/x" and "a:b/c" is a relative name, so nothing is dropped.
    std::string path = original;
    ConvertBackslashesToSlashes(path);
    return path;
}

std::string SimplifyPath(const std::string& path, bool relative)
{
    std::string text = RemovePathRoot(path);
    // One slash goes per pass and the search restarts, so "b///c" takes two passes to reach "b/c".
    for (size_t pos = text.find("//"); pos != std::string::npos; pos = text.find("//"))
        text.erase(pos, 1);
    if (text.empty())
        return text;

    // Both ends are noted now because splitting loses them.
    bool startsWithSlash = text.front() == '/';
    bool endsWithSlash = text.back() == '/';
    std::vector<std::string> input = SplitPathComponents(text.data(), text.size(), '/');

    std::vector<std::string> kept;
    for (const std::string& component : input)
    {
        if (component == ".")
            continue;
        // In "a/b/../../../c" the first two ".." remove b and a; the third finds nothing to remove
        // and stays, giving "../c".
        if (component == "..")
        {
            // A ".." that cannot be resolved against a real component stays
            // (or is dropped when relative), so "../../a" keeps both levels.
            if (!kept.empty() && kept.back() != "..")
                kept.pop_back();
            else if (!relative)
                kept.push_back(component);
            continue;
        }
        kept.push_back(component);
    }
    // Also keeps the pop_back below away from an empty result.
    if (kept.empty())
        return std::string();

    std::string result;
    if (startsWithSlash && !relative)
        result += '/';
    for (const std::string& component : kept)
    {
        result += component;
        result += '/';
    }
    if (!endsWithSlash)
        result.pop_back();
    return result;
}

bool PathStartsWithFolder(const std::string& path, const std::string& folder)
{
    if (folder.size() > path.size())
        return false;
    for (size_t i = 0; i < folder.size(); ++i)
    {
        if (FoldAsciiCase(path[i]) != FoldAsciiCase(folder[i]))
            return false;
    }
    // A matching prefix is not enough: "TexturesOld/Wall" has 'O' after "Textures", so it is not
    // in that folder. The equal-size test must precede the index into path, and the empty test
    // must precede folder.back().
    return folder.empty() || folder.size() == path.size() || path[folder.size()] == '/' ||
           folder.back() == '/';
}

#include "Quillon/source/io/FileSearch.h"

#include <algorithm>
#include <fnmatch.h>
#include <map>
#include <sys/stat.h>

#include "Quillon/source/io/FindFile.h"
#include "Quillon/source/io/IOException.h"
#include "Quillon/source/io/Path.h"

namespace io {
namespace file {

namespace {

bool hasAsterisk(const std::string& text)
{
    return text.find('*') != std::string::npos;
}

std::string join(const std::string& relative, const std::string& name)
{
    return relative.empty() ? name : relative + "/" + name;
}

std::string fullPath(const std::string& base, const std::string& relative, const std::string& name)
{
    std::string folder = relative.empty() ? base : Path(base, relative).getFullPath();
    return name.empty() ? folder : Path(folder, name).getFullPath();
}

// Empty and "." components are dropped, except the last one, which is the name pattern.
std::vector<std::string> splitPattern(const std::string& pattern)
{
    std::vector<std::string> components;
    size_t start = 0;
    while (true)
    {
        const size_t slash = pattern.find('/', start);
        const std::string component = pattern.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (slash == std::string::npos)
        {
            components.push_back(component);
            return components;
        }
        if (!component.empty() && component != ".")
            components.push_back(component);
        start = slash + 1;
    }
}

int32_t findFileFlags(unsigned kinds)
{
    if (kinds == FindFiles)
        return 2;
    if (kinds == FindDirectories)
        return 4;
    return 0;
}

// The last component of a matched folder, whose path ends in "/".
std::string folderName(const std::string& path)
{
    std::string text = path;
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    const size_t slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

bool isDotName(const std::string& name)
{
    return name == "." || name == "..";
}

// The folder `relative` below `base` searched with `pattern`; results relative to `base`.
void listFolder(const std::string& base, const std::string& relative, const std::string& pattern, unsigned kinds,
                std::vector<DirEntry>& results)
{
    const std::string full = fullPath(base, relative, pattern);
    std::string search = full;
    if (!hasAsterisk(pattern))
    {
        struct ::stat status;
        if (::stat(full.c_str(), &status) != 0)
            return;
        if (S_ISREG(status.st_mode))
        {
            // Taken as it is, not as a glob pattern: a name may hold '[' or '?'.
            if (kinds & FindFiles)
                results.push_back({join(relative, Path(full).getFileName()), DirEntry::File});
            return;
        }
        if (!S_ISDIR(status.st_mode))
            return;
        search = full + "/*";
    }
    for (FindFile find(search, findFileFlags(kinds)); find.isValid(); find.next())
    {
        const FindFile::Data& data = find.getData();
        if (data.attributes & FindFile::Folder)
        {
            const std::string name = folderName(data.path.getFullPath());
            if ((kinds & FindDirectories) && !isDotName(name))
                results.push_back({join(relative, name), DirEntry::Directory});
        }
        else if (kinds & FindFiles)
        {
            const std::string name = data.path.getFileName();
            if (!isDotName(name))
                results.push_back({join(relative, name), DirEntry::File});
        }
    }
}

bool isLink(const std::string& path)
{
    struct ::stat status;
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// One search: its base folder and the subfolders the recursive walk listed,
// so that a folder component need not list them again.
struct Search
{
    const std::string& base;
    std::map<std::string, std::vector<std::string>> subfolders;
};

// Every folder below `relative`, depth first: each folder, then its own.
void appendSubfolders(Search& search, const std::string& relative, std::vector<std::string>& folders)
{
    std::vector<DirEntry> found;
    listFolder(search.base, relative, "*", FindDirectories, found);
    std::vector<std::string>& listed = search.subfolders[relative];
    for (const DirEntry& entry : found)
    {
        listed.push_back(entry.path);
        if (isLink(fullPath(search.base, entry.path, "")))
            continue;
        folders.push_back(entry.path);
        appendSubfolders(search, entry.path, folders);
    }
}

// The subfolders of `folder` that match a component with "*", in glob's order.
void matchFolders(const Search& search, const std::string& folder, const std::string& component,
                  std::vector<std::string>& matched)
{
    // "*" lists no names that begin with a dot, so a pattern that may match one must ask glob.
    const auto listed = search.subfolders.find(folder);
    if (listed == search.subfolders.end() || component[0] == '.' || component[0] == '\\')
    {
        std::vector<DirEntry> subfolders;
        listFolder(search.base, folder, component, FindDirectories, subfolders);
        for (const DirEntry& subfolder : subfolders)
            matched.push_back(subfolder.path);
        return;
    }
    for (const std::string& subfolder : listed->second)
    {
        const size_t slash = subfolder.rfind('/');
        const std::string name = slash == std::string::npos ? subfolder : subfolder.substr(slash + 1);
        if (::fnmatch(component.c_str(), name.c_str(), FNM_PERIOD) == 0)
            matched.push_back(subfolder);
    }
}

}

std::vector<DirEntry> findFiles(const std::string& baseFolder, const std::string& pattern, unsigned kinds,
                                bool recursive)
{
    if (hasAsterisk(baseFolder))
        throw IOException(lang::Format("base directory must not contain asterisks"));
    // The system would read the texts only up to a NUL byte, past the checks below.
    if (baseFolder.find('\0') != std::string::npos || pattern.find('\0') != std::string::npos)
        throw IOException(lang::Format("Directory search with a NUL byte in its base or pattern"));
    // Paths read a backslash as a slash: so must the check of the components.
    std::string slashed = pattern;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    std::vector<std::string> components = splitPattern(slashed);
    for (const std::string& component : components)
    {
        if (component == "..")
            throw IOException(lang::Format("Pattern '{0}' leads outside its base directory", pattern));
    }
    const std::string namePattern = components.back();
    components.pop_back();

    Search search{baseFolder, {}};
    std::vector<std::string> folders{""};
    if (recursive)
        appendSubfolders(search, "", folders);

    for (const std::string& component : components)
    {
        std::vector<std::string> matched;
        for (const std::string& folder : folders)
        {
            if (hasAsterisk(component))
                matchFolders(search, folder, component, matched);
            else
                matched.push_back(join(folder, component));
        }
        folders.swap(matched);
    }

    std::vector<DirEntry> results;
    for (const std::string& folder : folders)
        listFolder(baseFolder, folder, namePattern, kinds, results);
    return results;
}

}
}

#include "Quillon/source/io/FindFile.h"

#include <cerrno>
#include <glob.h>
#include <sys/stat.h>
#include <vector>

#include "Quillon/source/io/IOException.h"
#include "Quillon/source/io/SystemError.h"
#include "Quillon/source/lang/Log.h"

namespace io {

namespace {

const char* const kTag = "FindFile";

// The folder text as glob must see it to take it literally.
std::string escapeForGlob(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text)
    {
        if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

int globError(const char* path, int error)
{
    lang::log::write(kTag, lang::log::Error, "error_func(%d): %s", error, path);
    return 0;
}

}

class FindFile::Impl : public lang::Object
{
public:
    Impl(const std::string& path, int32_t flags) : m_flags(flags), m_globFlags(baseGlobFlags())
    {
        const Path parsed(path);
        m_pattern = parsed.getFileName();
        const std::string base = parsed.getDirectory();
        if (m_flags & Recursive)
            listSubDirs(base);
        m_folders.push_back(base);
        next();
    }

    ~Impl() override { freeMatches(); }

    bool isValid() const { return (count() > 0 && m_index < count()) || !m_folders.empty(); }
    const Data& getData() const { return m_current; }

    void next()
    {
        if (count() > 0 && m_index + 1 < count())
        {
            ++m_index;
            skipDotEntries();
            updateData();
            return;
        }
        if (count() > 0 && m_index + 1 == count())
            freeMatches();
        while (!m_folders.empty())
        {
            m_currentFolder = m_folders.back();
            m_folders.pop_back();
            if (count() > 0)
                m_globFlags |= GLOB_APPEND;
            glob(escapeForGlob(m_currentFolder) + m_pattern);
        }
        skipDotEntries();
        updateData();
    }

private:
    size_t count() const { return m_hasMatches ? m_matches.gl_pathc : 0; }

    // A pattern such as ".*" matches a folder's "." and "..", which are no entries of it.
    void skipDotEntries()
    {
        while (m_index < count() && isDotEntry(m_matches.gl_pathv[m_index]))
            ++m_index;
        if (count() > 0 && m_index >= count())
            freeMatches();
    }

    static bool isDotEntry(const std::string& match)
    {
        std::string text = match;
        if (!text.empty() && text.back() == '/')
            text.pop_back();
        const size_t slash = text.rfind('/');
        const std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
        return name == "." || name == "..";
    }

    void freeMatches()
    {
        if (m_hasMatches)
            globfree(&m_matches);
        m_hasMatches = false;
        m_index = 0;
        m_globFlags = baseGlobFlags();
    }

    // Folders get their trailing "/" from the status read for the entry, so
    // glob need not read it a second time (GLOB_MARK). Asked for folders only,
    // glob may pass over files by their directory entry's type.
    int baseGlobFlags() const { return (m_flags & FoldersOnly) != 0 ? GLOB_ONLYDIR : 0; }

    // Every folder below `folder`, depth first: a folder's own subfolders are
    // pushed after it, in glob order.
    void listSubDirs(const std::string& folder)
    {
        glob_t found = {};
        const int result = ::glob((escapeForGlob(folder) + "*").c_str(), GLOB_ONLYDIR, globError, &found);
        if (result != 0 && result != GLOB_NOMATCH)
        {
            globfree(&found);
            throwGlobError(folder + "*", result);
        }
        std::vector<std::string> pushed;
        for (size_t i = 0; i < found.gl_pathc; ++i)
        {
            const std::string match = found.gl_pathv[i];
            struct ::stat status;
            // Not through links: a link to a folder above would make the walk endless.
            std::string target = match;
            if (target.size() > 1 && target.back() == '/')
                target.pop_back();
            if (::lstat(target.c_str(), &status) != 0)
            {
                const int error = errno;
                lang::log::write(kTag, lang::log::Error, "stat(\"%s\") failed with %s", match.c_str(),
                                 systemErrorText(error).c_str());
                continue;
            }
            if (S_ISDIR(status.st_mode))
            {
                const std::string withSlash = target + "/";
                m_folders.push_back(withSlash);
                pushed.push_back(withSlash);
            }
        }
        globfree(&found);
        for (const std::string& subfolder : pushed)
            listSubDirs(subfolder);
    }

    void glob(const std::string& pattern)
    {
        const int result = ::glob(pattern.c_str(), m_globFlags & ~GLOB_MAGCHAR, globError, &m_matches);
        if (result == 0 || result == GLOB_NOMATCH)
        {
            // glob leaves the list untouched (and possibly unallocated) when the first search finds nothing.
            m_hasMatches = m_hasMatches || result == 0;
            return;
        }
        freeMatches();
        throwGlobError(pattern, result);
    }

    [[noreturn]] static void throwGlobError(const std::string& pattern, int result)
    {
        throw IOException(lang::Format("Error globbing '{0}' with error {1} (errno:{2})", pattern,
                                       static_cast<double>(result), systemErrorText(errno)));
    }

    void updateData()
    {
        if (count() == 0 || m_index >= count())
            return;
        const std::string path = m_matches.gl_pathv[m_index];
        m_current = Data();
        struct ::stat status;
        if (::stat(path.c_str(), &status) != 0)
        {
            m_current.path = Path(path);
            return;
        }
        m_current.path = Path(S_ISDIR(status.st_mode) && path.back() != '/' ? path + "/" : path);
        if (S_ISREG(status.st_mode))
            m_current.attributes |= RegularFile;
        if (S_ISDIR(status.st_mode))
            m_current.attributes |= Folder;
        if (status.st_mode & S_IWOTH)
            m_current.attributes |= WritableByOthers;
        m_current.modificationTime = status.st_mtime;
        m_current.size = status.st_size;
    }

    std::string m_pattern;
    std::string m_currentFolder;
    int32_t m_flags;
    std::vector<std::string> m_folders;
    Data m_current;
    size_t m_index = 0;
    glob_t m_matches = {};
    bool m_hasMatches = false;
    int m_globFlags;
};

FindFile::FindFile(const std::string& path, int32_t flags) : m_impl(new Impl(path, flags)) {}
FindFile::~FindFile() = default;

bool FindFile::isValid() const
{
    return m_impl->isValid();
}

const FindFile::Data& FindFile::getData() const
{
    return m_impl->getData();
}

void FindFile::next()
{
    m_impl->next();
}

}

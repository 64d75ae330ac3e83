/*
 * Formats and parses the cache's info files as lines of decimal text. Both writers build the whole
 * text first and share one replace step; both readers split the file at newlines. The readers fill
 * their outputs as they go, so a false result can still come with a value taken before the
 * failure.
 */
#include "Runtime/DownloadCache/BundleCacheInfo.h"

#include "Runtime/Core/StringUtility.h"
#include "Runtime/DownloadCache/BundleCacheFolders.h"
#include "Runtime/Files/DirectoryUtilities.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/PathNameUtility.h"

const char kBundleCacheInfoName[] = "__info";

namespace
{
size_t WriteInfoText(const std::string& folder, const std::string& text)
{
    std::string path = AppendPathName(folder, kBundleCacheInfoName);
    // The ".tmp" ending keeps a stray half-written file out of folder listings.
    files::AtomicFileOptions options;
    options.temporaryEnding = ".tmp";
    if (!ReplaceWholeFile(text.data(), text.size(), path, options))
        return 0;
    ExcludeFromBackup(path);
    return text.size();
}

bool ReadInfoLines(const std::string& folder, std::vector<std::string>& lines)
{
    std::string contents;
    if (!ReadWholeFileToString(contents, AppendPathName(folder, kBundleCacheInfoName)))
        return false;
    lines = SplitString(contents, '\n');
    return true;
}

int64_t ParseInt32(const std::string& line)
{
    return static_cast<int32_t>(StringToInt(line.c_str()));
}
}

size_t WriteBundleCacheEntryInfo(const std::string& folder, const std::vector<std::string>& names, int64_t now)
{
    std::string text = "-1\n" + IntToString(static_cast<int>(now)) + "\n" + IntToString(static_cast<int>(names.size())) + "\n";
    // Names are not escaped, so one holding a newline would read back as two. IsCacheableFileName
    // refuses such names before a file is opened for them.
    for (const std::string& name : names)
        text += name + "\n";
    return WriteInfoText(folder, text);
}

bool ReadBundleCacheEntryInfo(const std::string& folder, int64_t& lastUse, std::vector<std::string>* names)
{
    std::vector<std::string> lines;
    // The negative first line tells an entry's info from the cache folder's, which starts with its
    // expiry. "5\n99\n1\nx\n" fails here, before lastUse is touched.
    if (!ReadInfoLines(folder, lines) || lines.empty() || ParseInt32(lines[0]) >= 0 || lines.size() < 3)
        return false;
    lastUse = ParseInt32(lines[1]);
    if (names == nullptr)
        return true;
    names->clear();
    if (lines.size() < 4)
        return false;
    int64_t count = ParseInt32(lines[2]);
    if (count < 1)
        return true;
    // Three lines come before the names. "-1\n99\n2\nonly-one\n" has 4 - 3 = 1 name for a count of
    // 2 and fails, with lastUse already 99 and names left empty.
    if (lines.size() - 3 < static_cast<uint64_t>(count))
        return false;
    names->assign(lines.begin() + 3, lines.begin() + 3 + count);
    return true;
}

size_t WriteBundleCacheRootInfo(const std::string& folder, int64_t expiry, int64_t oldestLastUse)
{
    std::string text = FormatString("%llu\n%d\n%llu\n", static_cast<unsigned long long>(expiry), 1,
                                    static_cast<unsigned long long>(oldestLastUse));
    return WriteInfoText(folder, text);
}

bool ReadBundleCacheRootInfo(const std::string& folder, int64_t& expiry, int64_t& oldestLastUse)
{
    std::vector<std::string> lines;
    if (!ReadInfoLines(folder, lines) || lines.empty())
        return false;
    expiry = ParseInt32(lines[0]);
    if (lines.size() < 2)
        return true;
    if (ParseInt32(lines[1]) < 1 || lines.size() < 3)
        return false;
    oldestLastUse = ParseInt32(lines[2]);
    return true;
}

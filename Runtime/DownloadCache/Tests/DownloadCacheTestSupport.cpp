/*
 * Sets up a private cache for each test and captures console output. The clock and the captured
 * lines are globals, because the hooks take plain functions; ConsoleLines and CacheRootTest only
 * install, reset and read them. Instances therefore share that state, and each one starts by
 * resetting it.
 */
#include "Runtime/DownloadCache/Tests/DownloadCacheTestSupport.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <filesystem>
#include <mutex>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/DownloadCache/BundleCache.h"
#include "Runtime/DownloadCache/BundleCacheFolders.h"
#include "Runtime/DownloadCache/BundleCacheInfo.h"
#include "Runtime/DownloadCache/BundleCacheManager.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/Files/DirectoryUtilities.h"
#include "Runtime/Files/PathNameUtility.h"

namespace downloadcachetest
{
namespace
{
// Atomic, so SetNow may change the time while another thread reads the clock.
std::atomic<int64_t> g_Now{1700000000};

int64_t TestClock()
{
    return g_Now.load();
}

std::mutex g_ConsoleMutex;
std::vector<std::string> g_ConsoleLines;

int CaptureConsole(int, const char* format, va_list args)
{
    // Formatted before the lock is taken, so printing threads wait for each other only during the
    // push_back.
    std::string line = FormatStringV(format, args);
    std::lock_guard<std::mutex> lock(g_ConsoleMutex);
    g_ConsoleLines.push_back(line);
    return 0;
}
}

ConsoleLines::ConsoleLines()
{
    {
        // The inner block releases the mutex before the hook is installed.
        std::lock_guard<std::mutex> lock(g_ConsoleMutex);
        g_ConsoleLines.clear();
    }
    SetConsolePrintHook(CaptureConsole);
}

ConsoleLines::~ConsoleLines()
{
    // The captured lines stay until the next instance clears them.
    SetConsolePrintHook(nullptr);
}

bool ConsoleLines::Contains(const std::string& text) const
{
    std::lock_guard<std::mutex> lock(g_ConsoleMutex);
    for (const std::string& line : g_ConsoleLines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

CacheRootTest::CacheRootTest()
{
    // Must come before RestartCache, or the cache would be opened in the user's real folders.
    SetUserFoldersRoot(m_Directory.Path());
    SetNow(1700000000);
    SetBundleCacheClock(TestClock);
    RestartCache();
}

CacheRootTest::~CacheRootTest()
{
    // Stopped while the clock and the temporary folder still exist; m_Directory is destroyed only
    // after this body.
    GetBundleCacheManager().GetCurrentCache().Stop();
    SetBundleCacheClock(nullptr);
}

void CacheRootTest::RestartCache(int64_t maximumBytes)
{
    GetBundleCacheManager().SetCache("Shared", maximumBytes);
    EXPECT_TRUE(GetBundleCacheManager().GetCurrentCache().WaitForScan(20.0));
}

std::string CacheRootTest::SharedFolder() const
{
    return AppendPathName(GetBundleCacheRoot(), "Shared");
}

std::string CacheRootTest::MakeEntry(const std::string& name, int64_t lastUse, size_t fileSize)
{
    std::string folder = AppendPathName(SharedFolder(), name);
    EXPECT_TRUE(CreateDirectoryRecursive(folder));
    if (lastUse >= 0)
    {
        EXPECT_NE(WriteBundleCacheEntryInfo(folder, {"data"}, lastUse), 0u);
    }
    std::string bytes(fileSize, 'x');
    EXPECT_TRUE(testsupport::WriteFileBytes(AppendPathName(folder, "data"), bytes.data(), bytes.size()));
    return folder;
}

void CacheRootTest::SetNow(int64_t now)
{
    g_Now.store(now);
}

std::vector<std::string> ListFilesBelow(const std::string& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        if (entry.is_regular_file())
            files.push_back(std::filesystem::relative(entry.path(), folder).string());
    }
    // The iterator's order is unspecified, so sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}
}  // namespace downloadcachetest

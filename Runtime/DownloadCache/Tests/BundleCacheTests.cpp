/*
 * Checks folder names, paths, info files, the index scan, eviction and the temporary clean-up
 * against real folders on disk. The cache tests lay out entries with MakeEntry, restart the cache
 * so that it scans them, then compare its index and used bytes with what is left on disk. Times
 * are counted from one fixed moment, which makes ages and expiries exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "Runtime/DownloadCache/BundleCache.h"
#include "Runtime/DownloadCache/BundleCacheFolders.h"
#include "Runtime/DownloadCache/BundleCacheInfo.h"
#include "Runtime/DownloadCache/BundleCacheManager.h"
#include "Runtime/DownloadCache/BundleCacheNames.h"
#include "Runtime/DownloadCache/DownloadLockFile.h"
#include "Runtime/DownloadCache/Tests/DownloadCacheTestSupport.h"
#include "Runtime/Files/DirectoryUtilities.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/PathNameUtility.h"

using namespace downloadcachetest;

namespace
{
const int64_t kNow = 1700000000;
// One second older than the delay, so the entry is expired however the exact boundary is treated.
const int64_t kExpired = kNow - BundleCache::kExpirationDelay - 1;
}

TEST(BundleCacheNamesTest, EntriesAreNamedByADigestOfTheWholeUrlAndTheVersion)
{
    // The well-known SHA-1 digest of "abc" pins both the algorithm and the lower-case digits.
    EXPECT_EQ(Sha1Hex("abc", 3), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // Version 0 adds nothing, so the digest covers the 31 characters of the URL. Version 3 appends
    // "@3", which makes 33.
    EXPECT_EQ(BundleCacheFolderName("http://a.example/b/data.zelvo3d", 0),
              Sha1Hex("http://a.example/b/data.zelvo3d", 31));
    EXPECT_EQ(BundleCacheFolderName("http://a.example/b/data.zelvo3d?x=1&y=2", 0),
              BundleCacheFolderName("http://a.example/b/data.zelvo3d", 0));
    EXPECT_EQ(BundleCacheFolderName("http://a.example/b/data.zelvo3d", 3),
              Sha1Hex("http://a.example/b/data.zelvo3d@3", 33));
    // Same file name on another host or path, or another version: another entry.
    EXPECT_NE(BundleCacheFolderName("http://b.example/b/data.zelvo3d", 0),
              BundleCacheFolderName("http://a.example/b/data.zelvo3d", 0));
    EXPECT_NE(BundleCacheFolderName("http://a.example/c/data.zelvo3d", 0),
              BundleCacheFolderName("http://a.example/b/data.zelvo3d", 0));
    EXPECT_NE(BundleCacheFolderName("http://a.example/b/data.zelvo3d", 1),
              BundleCacheFolderName("http://a.example/b/data.zelvo3d", 0));
}

TEST_F(CacheRootTest, TheCacheLivesBelowTheLibraryFolder)
{
    EXPECT_EQ(GetBundleCacheRoot(), AppendPathName(m_Directory.Path(), "Library/ZelvoCache"));
    EXPECT_EQ(GetBundleCachePath("", false), GetBundleCacheRoot());
    std::string temp = GetBundleCachePath("Temp", true);
    EXPECT_TRUE(IsDirectoryCreated(temp));
    std::string folder = MakeDownloadTempFolder();
    ASSERT_FALSE(folder.empty());
    // The new folder sits directly in "Temp", which is where the clean-up looks for leftovers.
    EXPECT_EQ(DeleteLastPathNameComponent(folder), temp);
    EXPECT_EQ(GetLastPathNameComponent(folder).size(), 32u);
    EXPECT_TRUE(IsDirectoryCreated(folder));
}

TEST_F(CacheRootTest, EntryInfosReadTheirLastUseEvenWhenTheirNamesAreIncomplete)
{
    std::string folder = m_Directory.Path();
    ASSERT_NE(WriteBundleCacheEntryInfo(folder, {"CAB-a", "CAB-b"}, 1234), 0u);
    int64_t lastUse = 0;
    std::vector<std::string> names;
    ASSERT_TRUE(ReadBundleCacheEntryInfo(folder, lastUse, &names));
    EXPECT_EQ(lastUse, 1234);
    EXPECT_EQ(names, (std::vector<std::string>{"CAB-a", "CAB-b"}));

    struct Case
    {
        const char* text;
        // The expected result when names is null; withNames is the one when a list is passed. They
        // differ where the last use is readable but the names are not.
        bool lastUseOnly;
        bool withNames;
        int64_t lastUse;
    };
    const Case cases[] = {
        {"-1\n99\n2\nonly-one\n", true, false, 99},
        {"-1\n99\n0\n", true, false, 99},   // no fourth line
        {"-1\n99\n0\nx\n", true, true, 99}, // a count below 1 has no names
        {"-1\n99\n", false, false, 0},      // no count
        {"5\n99\n1\nx\n", false, false, 0}, // format marker not negative
        {"", false, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(testsupport::WriteFileText(AppendPathName(folder, "__info"), c.text));
        // Reset for each row, so that an expected 0 shows the reader failed before it stored a
        // last use.
        lastUse = 0;
        EXPECT_EQ(ReadBundleCacheEntryInfo(folder, lastUse, nullptr), c.lastUseOnly);
        EXPECT_EQ(lastUse, c.lastUse);
        EXPECT_EQ(ReadBundleCacheEntryInfo(folder, lastUse, &names), c.withNames);
    }
}

TEST_F(CacheRootTest, RootInfosNeedOnlyTheirExpiry)
{
    std::string folder = m_Directory.Path();
    struct Case
    {
        const char* text;
        bool result;
        int64_t expiry;
        int64_t oldest;
    };
    const Case cases[] = {
        {"500\n1\n300\n", true, 500, 300},
        {"500\n", true, 500, -7},
        {"500\n0\n300\n", false, 500, -7}, // the expiry is taken before the version fails
        {"500\n1\n", false, 500, -7},
        {"", false, -7, -7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(testsupport::WriteFileText(AppendPathName(folder, "__info"), c.text));
        // No text above contains -7, so finding it afterwards shows that the reader left that
        // output alone.
        int64_t expiry = -7, oldest = -7;
        EXPECT_EQ(ReadBundleCacheRootInfo(folder, expiry, oldest), c.result);
        EXPECT_EQ(expiry, c.expiry);
        EXPECT_EQ(oldest, c.oldest);
    }
}

TEST_F(CacheRootTest, TheScanIndexesEntriesOldestFirstAndDeletesExpiredOnes)
{
    std::string fresh = MakeEntry("fresh", kNow - 10, 100);
    std::string expired = MakeEntry("expired", kExpired, 200);
    // A last use of -1 stands for an entry without a readable info. The byte total below counts
    // its 300 bytes but only two infos, those of fresh and older.
    std::string unreadable = MakeEntry("unreadable", -1, 300);
    std::string older = MakeEntry("older", kNow - 1000, 400);
    std::string stray = AppendPathName(SharedFolder(), "stray-file");
    ASSERT_TRUE(testsupport::WriteFileText(stray, "not an entry"));

    RestartCache();
    BundleCache& cache = GetBundleCacheManager().GetCurrentCache();
    EXPECT_FALSE(IsDirectoryCreated(expired));
    // A plain file among the entries is neither indexed nor deleted.
    EXPECT_TRUE(IsFileCreated(stray));
    std::vector<BundleCacheEntryRecord> index = cache.CopyIndex();
    ASSERT_EQ(index.size(), 3u);
    EXPECT_EQ(index[0].path, unreadable);
    // An entry whose info cannot be read is kept with last use 0, which sorts it first and makes
    // it the first candidate for eviction.
    EXPECT_EQ(index[0].lastUse, 0);
    EXPECT_EQ(index[1].path, older);
    EXPECT_EQ(index[2].path, fresh);
    // Sizes count every file of the folder, the info included.
    int64_t info = static_cast<int64_t>(GetFileLength(AppendPathName(fresh, "__info")));
    EXPECT_EQ(index[2].size, 100 + info);
    // One info length serves for both readable entries, whose last uses each print as ten digits.
    // The expired entry's 200 bytes are not counted.
    EXPECT_EQ(cache.GetUsedBytes(), 100 + 300 + 400 + 2 * info);

    int64_t expiry = 0, oldest = -1;
    ASSERT_TRUE(ReadBundleCacheRootInfo(SharedFolder(), expiry, oldest));
    EXPECT_EQ(expiry, kNow + BundleCache::kExpirationDelay);
    // The root info takes its oldest last use from the first index record, the unreadable entry's
    // 0.
    EXPECT_EQ(oldest, 0);

    // Registering an entry again replaces its record.
    cache.RegisterEntry(fresh, 50);
    EXPECT_EQ(cache.CopyIndex().size(), 3u);
    // The size passed in is taken as it is: 50 replaces fresh's 100 + info, so only older's info
    // is left in the total.
    EXPECT_EQ(cache.GetUsedBytes(), 50 + 300 + 400 + info);
}

TEST_F(CacheRootTest, AStoredExpiryIsKeptUntilTheCacheIsSetAgain)
{
    ASSERT_TRUE(CreateDirectoryRecursive(SharedFolder()));
    ASSERT_NE(WriteBundleCacheRootInfo(SharedFolder(), 777, 0), 0u);
    // Built directly and not through the manager, so SetCache does not refresh the stored expiry
    // before it is read.
    BundleCache cache("Shared");
    cache.Start("Shared", false);
    EXPECT_EQ(cache.GetExpiry(), 777);

    SetNow(kNow + 5);
    RestartCache();
    // SetCache finds the folder and writes the root info anew, so the expiry is counted from the
    // moved clock and 777 is gone.
    EXPECT_EQ(GetBundleCacheManager().GetCurrentCache().GetExpiry(), kNow + 5 + BundleCache::kExpirationDelay);
}

TEST_F(CacheRootTest, FreeSpaceDeletesTheLeastRecentlyUsedEntriesThatAreNotInUse)
{
    // With -1 this entry counts as last used at 0, ahead of the other three in eviction order.
    std::string oldest = MakeEntry("a", -1, 1000);
    std::string inUse = MakeEntry("b", kNow - 300, 1000);
    std::string middle = MakeEntry("c", kNow - 200, 1000);
    std::string newest = MakeEntry("d", kNow - 100, 1000);
    RestartCache();
    BundleCache& cache = GetBundleCacheManager().GetCurrentCache();
    const int64_t used = cache.GetUsedBytes();
    // Leaves exactly 500 bytes free, so the first request just fits and the next one does not.
    cache.SetMaximumBytes(used + 500);

    // Room enough: nothing goes.
    EXPECT_TRUE(cache.FreeSpace(500));
    EXPECT_EQ(cache.CopyIndex().size(), 4u);

    DownloadLockFile lock;
    ASSERT_TRUE(lock.Open(AppendPathName(inUse, "__lock")));
    // With 500 bytes free, deleting a makes 1500, still short of 2000. The locked b is passed
    // over, and c brings the room past 2500, so d can stay.
    EXPECT_TRUE(cache.FreeSpace(2000));
    EXPECT_FALSE(IsDirectoryCreated(oldest));
    EXPECT_TRUE(IsDirectoryCreated(inUse));
    EXPECT_FALSE(IsDirectoryCreated(middle));
    EXPECT_TRUE(IsDirectoryCreated(newest));
    ASSERT_EQ(cache.CopyIndex().size(), 2u);
    EXPECT_EQ(cache.CopyIndex()[0].path, inUse);

    // Not enough even with every free entry gone.
    EXPECT_FALSE(cache.FreeSpace(cache.GetMaximumBytes()));
    EXPECT_TRUE(IsDirectoryCreated(inUse));
    EXPECT_FALSE(IsDirectoryCreated(newest));

    // A folder deleted behind the cache's back just leaves the index.
    lock.Close();
    ASSERT_TRUE(DeleteFileOrDirectory(inUse));
    // With b's folder already gone, its record and bytes are dropped, and the same request that
    // failed before now succeeds.
    EXPECT_TRUE(cache.FreeSpace(cache.GetMaximumBytes()));
    EXPECT_TRUE(cache.CopyIndex().empty());
    EXPECT_EQ(cache.GetUsedBytes(), 0);
}

TEST_F(CacheRootTest, LeftoverTemporaryFoldersAreDeletedButRunningDownloadsStay)
{
    // The three folders cover the cases the clean-up tells apart: no lock file, a lock file that
    // nobody holds, and one that is held.
    std::string leftover = MakeDownloadTempFolder();
    std::string unlockedWithLock = MakeDownloadTempFolder();
    std::string running = MakeDownloadTempFolder();
    ASSERT_TRUE(testsupport::WriteFileText(AppendPathName(leftover, "CAB-x"), "half"));
    // A plain write creates the file without locking it, which is the state an ended run leaves
    // behind.
    ASSERT_TRUE(testsupport::WriteFileText(AppendPathName(unlockedWithLock, "__lock"), ""));
    DownloadLockFile lock;
    ASSERT_TRUE(lock.Open(AppendPathName(running, "__lock")));

    CleanDownloadTempFolder();
    EXPECT_FALSE(IsDirectoryCreated(leftover));
    EXPECT_FALSE(IsDirectoryCreated(unlockedWithLock));
    EXPECT_TRUE(IsDirectoryCreated(running));
}

TEST(BundleCacheFolderSizeTest, SumsFilesBelowAFolderWithoutFollowingLinks)
{
    testsupport::TempDirectory directory;
    std::string inner = directory.File("a/b");
    ASSERT_TRUE(CreateDirectoryRecursive(inner));
    ASSERT_TRUE(testsupport::WriteFileText(directory.File("a/one"), "12345"));
    ASSERT_TRUE(testsupport::WriteFileText(AppendPathName(inner, "two"), "123"));
    // A link back up would otherwise be walked for ever.
    ASSERT_EQ(symlink(directory.Path().c_str(), AppendPathName(inner, "loop").c_str()), 0);
    // 5 bytes in "one" and 3 in the nested "two" make 8; the link adds nothing.
    EXPECT_EQ(GetFolderSizeRecursive(directory.File("a")), 8u);
    // Only folders have a size here: a plain file and a missing path both give 0.
    EXPECT_EQ(GetFolderSizeRecursive(directory.File("a/one")), 0u);
    EXPECT_EQ(GetFolderSizeRecursive(directory.File("missing")), 0u);
}

/*
 * Runs whole downloads through the disk cache and checks which kind of stream held the bytes and
 * what ended up on disk. Each test packs files into a web stream, feeds it to a FinishedDownload
 * and then looks at the entry folder, its info file or the cache index. The fixture gives each
 * test a cache root of its own and a clock that stands still, so last-use times can be compared
 * exactly. Cases that apply to both kinds loop over compressed and plain, since both have to leave
 * the same result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/DownloadCache/BundleCache.h"
#include "Runtime/DownloadCache/BundleCacheFolders.h"
#include "Runtime/DownloadCache/BundleCacheInfo.h"
#include "Runtime/DownloadCache/BundleCacheManager.h"
#include "Runtime/DownloadCache/BundleCacheNames.h"
#include "Runtime/DownloadCache/DiskCacheEntryWriter.h"
#include "Runtime/DownloadCache/DiskCacheStreams.h"
#include "Runtime/DownloadCache/DownloadLockFile.h"
#include "Runtime/DownloadCache/Tests/DownloadCacheTestSupport.h"
#include "Runtime/Files/DirectoryUtilities.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/WebStream/FileStream.h"
#include "Runtime/WebStream/StreamDownload.h"
#include "Runtime/WebStream/WebStreamDirectory.h"
#include "TestSupport/FolderWatch.h"
#include "tools/Writers/WebStreams/WebStreamWriter.h"

using namespace downloadcachetest;

namespace diskcachestreamtests_detail
{
const char kUrl[] = "http://127.0.0.1/bundles/level.zelvo3d";
const int kVersion = 2;

std::vector<uint8_t> StreamOf(const std::vector<WebStreamFile>& files, bool compressed)
{
    WebStreamWriterOptions options;
    options.compressed = compressed;
    return WriteWebStream(BuildWebStreamBody(files), options);
}

// A cached download fed every byte at once and run to its end.
class FinishedDownload
{
public:
    FinishedDownload(const std::vector<uint8_t>& bytes, const std::string& url = kUrl, int version = kVersion)
        : m_Download(new StreamDownload(url, version, 0))
    {
        // This reference is given back in the destructor, so the download and its file stream stay
        // readable while the object lives.
        m_Download->Retain();
        QueueDownloadedBytes(*m_Download, bytes.data(), bytes.size(), true);
        WaitForDownload(*m_Download);
    }
    ~FinishedDownload() { m_Download->Release(); }
    StreamDownload* operator->() { return m_Download; }

private:
    StreamDownload* m_Download;
};

std::string ReadFile(const std::string& path)
{
    std::string contents;
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void; a failed read is
    // recorded with its path and the caller still gets a string to compare.
    EXPECT_TRUE(ReadWholeFileToString(contents, path)) << path;
    return contents;
}

std::string AsText(const std::vector<uint8_t>& bytes)
{
    // The iterator pair keeps zero bytes, so binary contents compare correctly with what ReadFile
    // returns.
    return std::string(bytes.begin(), bytes.end());
}

class DiskCacheStreamTest : public CacheRootTest
{
protected:
    // Runs after the CacheRootTest constructor, so the temporary root and a scanned cache are
    // already in place.
    DiskCacheStreamTest() { InstallDiskCacheStreams(); }

    std::string EntryPath(const std::string& url = kUrl, int version = kVersion)
    {
        // Passing false keeps the question from making the folder; the tests that expect no entry
        // at all depend on that.
        return GetBundleCacheManager().GetCurrentCache().GetPath(BundleCacheFolderName(url, version), false);
    }

    // Downloads in progress leave nothing behind.
    void ExpectNoTemporaryFolders()
    {
        // The listing's result is not looked at: if Temp was never made, the set stays empty and
        // the check passes as well.
        std::string temp = GetBundleCachePath("Temp", false);
        std::set<std::string> contents;
        GetFolderContentsAtPath(temp, contents);
        EXPECT_TRUE(contents.empty());
    }
};
}  // namespace diskcachestreamtests_detail

using namespace diskcachestreamtests_detail;

TEST_F(DiskCacheStreamTest, BothKindsWriteTheContainedFilesIntoTheEntryOfTheUrl)
{
    // 300000 bytes are more than one 262144-byte piece, so the plain kind has to write the first
    // file in parts. The empty file checks that a name without bytes still gets its file and its
    // place in the info.
    const std::vector<WebStreamFile> files = {
        {"CAB-main", NoiseBytes(300000, 1)}, {"empty", {}}, {"CAB-main.resS", NoiseBytes(70000, 2)}};
    for (bool compressed : {true, false})
    {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        // The round before deleted its entry straight from the disk, so a fresh scan is needed
        // before the index can be expected to hold exactly one record.
        RestartCache();
        ConsoleLines console;
        // The entry's folder, made at the cache's first use.
        GetBundleCacheManager().GetCurrentCache().GetPath(std::string(), true);
        // The watch has to start before the download, or the move of the finished entry into the
        // cache folder would be missed.
        testsupport::FolderWatch watch(GetBundleCacheManager().GetCurrentCache().GetPath(std::string(), false));
        FinishedDownload download(StreamOf(files, compressed));
        ASSERT_FALSE(download->IsFailed()) << download->GetError();
        EXPECT_EQ(download->GetFileStream()->GetKind(),
                  compressed ? kFileStreamCompressedDiskCache : kFileStreamUncompressedDiskCache);
        EXPECT_EQ(download->GetFileStream()->GetBlockTable(), nullptr);

        std::string entry = EntryPath();
        for (const WebStreamFile& file : files)
            EXPECT_EQ(ReadFile(AppendPathName(entry, file.name)), AsText(file.bytes)) << file.name;
        EXPECT_FALSE(IsFileCreated(AppendPathName(entry, "__lock")));
        // The entry's name is synced once it is in place.
        const std::vector<std::string> events = watch.Events();
        // The search for the opened folder starts at the move, so an opening that came earlier
        // does not count. If there was no move, both searches end at events.end() and both checks
        // fail.
        const auto moved = std::find(events.begin(), events.end(), "moved " + BundleCacheFolderName(kUrl, kVersion));
        EXPECT_NE(moved, events.end()) << testing::PrintToString(events);
        EXPECT_NE(std::find(moved, events.end(), "opened the folder"), events.end()) << testing::PrintToString(events);
        int64_t lastUse = 0;
        std::vector<std::string> names;
        ASSERT_TRUE(ReadBundleCacheEntryInfo(entry, lastUse, &names));
        // The time the fixture's clock was set to.
        EXPECT_EQ(lastUse, 1700000000);
        // The info keeps the names in the order of the stream's directory, the empty file
        // included.
        EXPECT_EQ(names, (std::vector<std::string>{"CAB-main", "empty", "CAB-main.resS"}));
        EXPECT_TRUE(console.Contains(std::string(kUrl) + " cached to " + entry));

        // The registered size counts the files and the info.
        std::vector<BundleCacheEntryRecord> index = GetBundleCacheManager().GetCurrentCache().CopyIndex();
        ASSERT_EQ(index.size(), 1u);
        EXPECT_EQ(index[0].path, entry);
        // 300000 + 0 + 70000 = 370000 bytes of files, plus the length of the info itself.
        EXPECT_EQ(index[0].size, 370000 + GetFileLength(AppendPathName(entry, "__info")));
        ExpectNoTemporaryFolders();
        // Without this the plain round could pass on files the compressed round left behind.
        ASSERT_TRUE(DeleteFileOrDirectory(entry));
    }
}

TEST_F(DiskCacheStreamTest, ANewDownloadReplacesTheEntryButAFailedOneLeavesItAlone)
{
    // "old-only" is in the first stream alone; that it is gone later shows the folder is replaced
    // as a whole and not merged.
    FinishedDownload first(StreamOf({{"CAB-a", NoiseBytes(1000, 1)}, {"old-only", NoiseBytes(10, 9)}}, true));
    ASSERT_FALSE(first->IsFailed()) << first->GetError();

    // Moves the clock by 500 seconds, so the info of the second download can be told from that of
    // the first.
    SetNow(1700000500);
    FinishedDownload second(StreamOf({{"CAB-a", NoiseBytes(2000, 2)}}, true));
    ASSERT_FALSE(second->IsFailed()) << second->GetError();
    std::string entry = EntryPath();
    EXPECT_EQ(ReadFile(AppendPathName(entry, "CAB-a")), AsText(NoiseBytes(2000, 2)));
    EXPECT_FALSE(IsFileCreated(AppendPathName(entry, "old-only")));
    int64_t lastUse = 0;
    ASSERT_TRUE(ReadBundleCacheEntryInfo(entry, lastUse, nullptr));
    EXPECT_EQ(lastUse, 1700000500);
    // Still one record: the replacement takes the place of the old one in the index.
    EXPECT_EQ(GetBundleCacheManager().GetCurrentCache().CopyIndex().size(), 1u);

    // The same URL and version cut short: its download fails, the good entry stays.
    for (bool compressed : {true, false})
    {
        std::vector<uint8_t> cut = StreamOf({{"CAB-a", NoiseBytes(300000, 3)}}, compressed);
        // The cut is at the end, so the directory at the front stays whole and the stream begins
        // like a good one.
        cut.erase(cut.end() - 1000, cut.end());
        FinishedDownload failed(cut);
        EXPECT_TRUE(failed->IsFailed());
        // These are still the 2000 bytes of the second download, not a part of the 300000 that
        // were cut short.
        EXPECT_EQ(ReadFile(AppendPathName(entry, "CAB-a")), AsText(NoiseBytes(2000, 2)));
    }
    ExpectNoTemporaryFolders();
}

TEST_F(DiskCacheStreamTest, NamesThatLeaveTheFlatFolderFailTheDownloadAndWriteNothingOutsideTheCache)
{
    struct Case
    {
        const char* name;
        const char* keptAs;   // null: the download fails
    };
    // Dot components are resolved before the writer sees a name, so "../../evil" arrives as "evil"
    // and stays inside the entry. "sub/file" still has a separator after that and is refused.
    // "__info" and "__lock" are the cache's own files in an entry, so a stream may not bring them.
    const Case cases[] = {
        {"sub/file", nullptr}, {"/tmp/evil", nullptr},   {"a//b", nullptr},      {"__info", nullptr},
        {"__lock", nullptr},   {"../../evil", "evil"}, {"..\\..\\evil", "evil"}, {"./x/../y", "y"},
    };
    for (bool compressed : {true, false})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (compressed ? " compressed" : " plain"));
            // The odd name comes after the first piece, so the cache kind is already committed.
            FinishedDownload download(StreamOf({{"CAB-big", NoiseBytes(300000, 4)}, {c.name, NoiseBytes(10, 5)}}, compressed));
            if (c.keptAs == nullptr)
            {
                EXPECT_TRUE(download->IsFailed());
                EXPECT_EQ(download->GetError(), kCacheWriteError);
            }
            else
            {
                ASSERT_FALSE(download->IsFailed()) << download->GetError();
                EXPECT_EQ(ReadFile(AppendPathName(EntryPath(), c.keptAs)), AsText(NoiseBytes(10, 5)));
            }
            // Lists the whole temporary root, so a file written beside the cache shows up too.
            // rfind from position 0 gives 0 only when the path starts with the prefix.
            for (const std::string& file : ListFilesBelow(m_Directory.Path()))
                EXPECT_EQ(file.rfind("Library/ZelvoCache/Shared/", 0), 0u) << file;
            ExpectNoTemporaryFolders();
        }
    }
    // Names reach the writer simplified; it still refuses whatever would not stay in its folder.
    for (const char* name : {"", ".", "..", "a/b", "a\\b", "line\nbreak", "__info.tmp"})
        EXPECT_FALSE(IsCacheableFileName(name)) << name;
    EXPECT_TRUE(IsCacheableFileName("CAB-main.resS"));
}

TEST_F(DiskCacheStreamTest, NoRoomOnTheFirstBytesKeepsTheDownloadInMemory)
{
    // Written to disk by hand, so it must come before RestartCache, whose scan makes it known to
    // the cache.
    std::string busy = MakeEntry("busy", 1700000000 - 50, 5000);
    // Of the 6000 bytes the busy entry takes at least 5000, so the 3000-byte file would fit only
    // if that entry were dropped (5000 + 3000 = 8000).
    RestartCache(6000);
    // Held to the end of the test: the lock marks the entry as in use, which keeps it from being
    // dropped to make room.
    DownloadLockFile lock;
    ASSERT_TRUE(lock.Open(AppendPathName(busy, "__lock")));

    for (bool compressed : {true, false})
    {
        std::vector<WebStreamFile> files = {{"CAB-a", NoiseBytes(3000, 6)}};
        FinishedDownload download(StreamOf(files, compressed));
        ASSERT_FALSE(download->IsFailed()) << download->GetError();
        // A refusal on the first bytes does not fail the download; it goes on with the memory kind
        // that matches its compression.
        EXPECT_EQ(download->GetFileStream()->GetKind(),
                  compressed ? kFileStreamCompressedMemory : kFileStreamUncompressedMemory);
        FileStreamEntry entry;
        ASSERT_TRUE(download->GetFileStream()->FindFile("CAB-a", entry));
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(CopyFileStreamEntry(entry, bytes));
        EXPECT_EQ(bytes, files[0].bytes);
    }
    EXPECT_FALSE(IsDirectoryCreated(EntryPath()));
    // The old entry must have survived the attempt to find room.
    EXPECT_TRUE(IsDirectoryCreated(busy));
    ExpectNoTemporaryFolders();
}

TEST_F(DiskCacheStreamTest, FilesThatOverlapOrRepeatANameAreKeptInMemoryInstead)
{
    struct Case
    {
        uint32_t secondOffset;
        const char* secondName;
    };
    // The second file covers [150, 250), inside the first; then [50, 150), across its start; then
    // [300, 400), which touches nothing but repeats the name.
    for (const Case& c : {Case{150, "CAB-b"}, Case{50, "CAB-b"}, Case{300, "CAB-a"}})
    {
        // Directory: "CAB-a" at [100, 300), then the second file of 100 bytes.
        WebStreamBody stream;
        // The directory is written field by field so that the offsets can be chosen freely: a
        // count, then name, offset and length for each file. It takes 4 + 14 + 14 = 32 bytes, so
        // even offset 50 lies behind it.
        AppendBigEndian32(stream.bytes, 2);
        AppendCString(stream.bytes, "CAB-a");
        AppendBigEndian32(stream.bytes, 100);
        AppendBigEndian32(stream.bytes, 200);
        AppendCString(stream.bytes, c.secondName);
        AppendBigEndian32(stream.bytes, c.secondOffset);
        AppendBigEndian32(stream.bytes, 100);
        // 400 is the end of the furthest file, 300 + 100, so no case fails for reaching past the
        // body.
        stream.bytes.resize(400, 7);
        WebStreamWriterOptions options;
        options.compressed = false;
        FinishedDownload download(WriteWebStream(stream, options));
        ASSERT_FALSE(download->IsFailed()) << download->GetError();
        // The directory is checked before the first piece is written, so the stream can still be
        // kept in memory.
        EXPECT_EQ(download->GetFileStream()->GetKind(), kFileStreamUncompressedMemory);
    }
    EXPECT_FALSE(IsDirectoryCreated(EntryPath()));
    ExpectNoTemporaryFolders();
}

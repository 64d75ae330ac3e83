/*
 * Runs downloads end to end on streams built in memory: the test's thread queues bytes, a decoder
 * thread per download turns chunks into body bytes, and update calls turn decoded bytes into
 * finished levels. The tests wait with WaitForDecoder for a decoded size, or with WaitForDownload
 * for the end, before they check what the decoder produced. The chunk pool, the download list and
 * the disk-cache hooks are shared by the whole process, so tests that count buffers in that pool
 * empty it first, and the test that installs hooks clears them again.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "Runtime/Core/Hash.h"
#include "Runtime/WebStream/CompressedFileStream.h"
#include "Runtime/WebStream/DiskCacheStreamHooks.h"
#include "Runtime/WebStream/DownloadChunkPool.h"
#include "Runtime/WebStream/FileStream.h"
#include "Runtime/WebStream/StreamDownload.h"
#include "Runtime/WebStream/StreamDownloadList.h"
#include "tools/Writers/WebStreams/WebStreamWriter.h"

namespace
{
const double kTimeout = 20.0;

// Noise: LZMA cannot shrink it, so compressed streams span as many chunks as plain ones.
std::vector<uint8_t> Filled(size_t size, uint32_t seed)
{
    std::vector<uint8_t> bytes(size);
    uint32_t state = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i)
    {
        state = state * 1103515245u + 12345u;
        // The top byte is taken because the low bits of a generator modulo 2^32 repeat after short
        // periods, and a repeating pattern would compress.
        bytes[i] = static_cast<uint8_t>(state >> 24);
    }
    return bytes;
}

// Level 0 holds "level0" (about 200 KiB); level 1 adds "level1".
struct TwoLevelStream
{
    std::vector<WebStreamFile> files = {{"level0", Filled(200000, 1)}, {"level1", Filled(100000, 2)}};
    // Built from files, so it must stay declared after it: members are initialized in declaration
    // order.
    WebStreamBody body = BuildWebStreamBody(files);
    std::vector<uint8_t> bytes;
    WebStreamHeader header;

    explicit TwoLevelStream(bool compressed, int64_t levelsRequired = 1)
    {
        WebStreamWriterOptions options;
        options.compressed = compressed;
        // The second number of a record is the end of the level's last file, counted from the
        // start of the body. It is cumulative, not the level's own size: a little over 200000 for
        // level 0 and a little over 300000 for level 1.
        options.levels = {{0, (uint32_t)body.fileEnds[0]}, {0, (uint32_t)body.fileEnds[1]}};
        options.levelsRequired = levelsRequired;
        bytes = WriteWebStream(body, options);
        ParseWebStreamHeader(header, bytes.data(), bytes.data() + bytes.size());
    }

    // The CRC a download of this stream should be given: over the file contents in directory
    // order, without the header or the directory bytes, as VerifyWebStreamCrc computes it.
    uint32_t Crc() const
    {
        uint32_t crc = 0xFFFFFFFFu;
        for (const WebStreamFile& file : files)
            crc = Crc32Update(crc, file.bytes.data(), file.bytes.size());
        return ~crc;
    }
};

// Owns the creator's reference.
struct DownloadHandle
{
    StreamDownload* download;

    explicit DownloadHandle(uint32_t crc = 0, const std::string& cacheUrl = "")
        : download(new StreamDownload(cacheUrl, 1, crc))
    {
        // Paired with the Release in the destructor. Where the handle holds the last reference,
        // its end also stops the decoder and returns the chunks, which the pool tests rely on.
        download->Retain();
    }
    ~DownloadHandle() { download->Release(); }
    StreamDownload& operator*() { return *download; }
    StreamDownload* operator->() { return download; }
};

// Queues the half-open range [from, to), so the end of one call can be the start of the next. With
// all set, no more bytes will follow.
void Queue(StreamDownload& download, const std::vector<uint8_t>& bytes, size_t from, size_t to, bool all)
{
    QueueDownloadedBytes(download, bytes.data() + from, to - from, all);
}

std::vector<std::string> DirectoryNames(StreamDownload& download)
{
    std::vector<std::string> names;
    for (const FileStreamEntry& entry : download.GetFileStream()->CopyDirectory())
        names.push_back(entry.name);
    return names;
}
}

TEST(StreamDownloadTest, FullChunksAreDecodedAtOnceAndTheLastOnlyWhenAllDataArrived)
{
    // 300 KiB in one piece: two full chunks and one of 44 KiB.
    WebStreamWriterOptions options;
    options.compressed = false;
    size_t fileSize = 300 * 1024;
    std::vector<uint8_t> bytes = WriteWebStream(BuildWebStreamBody({{"f", Filled(fileSize, 3)}}), options);
    // The first pass measures the overhead of header and directory, which does not depend on the
    // file's size. With an overhead of 90 bytes, for instance, the file shrinks from 307200 to
    // 307110 bytes and the second pass gives exactly 300 KiB.
    fileSize -= bytes.size() - 300 * 1024;
    bytes = WriteWebStream(BuildWebStreamBody({{"f", Filled(fileSize, 3)}}), options);
    ASSERT_EQ(bytes.size(), 300u * 1024);
    WebStreamHeader header;
    ASSERT_EQ(ParseWebStreamHeader(header, bytes.data(), bytes.data() + bytes.size()), kWebStreamHeaderParsed);

    DownloadHandle download;
    Queue(*download, bytes, 0, bytes.size(), false);
    // Processed sizes count body bytes, so the header's share of the first chunk is taken off.
    const uint64_t twoChunks = 2 * kDownloadChunkSize - header.headerSize;
    ASSERT_TRUE(download->WaitForDecoder(twoChunks, kTimeout));
    EXPECT_EQ(download->GetFileStream()->GetProcessedSize(), twoChunks);
    // The 44 KiB chunk is still held: it is not full, and more bytes could be added to it.
    EXPECT_EQ(download->GetChunksInFlight(), 1);
    EXPECT_FALSE(download->IsFinished());

    // The last bytes come with length 0 and all received.
    QueueDownloadedBytes(*download, nullptr, 0, true);
    WaitForDownload(*download);
    EXPECT_TRUE(download->IsFinished());
    EXPECT_FALSE(download->IsFailed()) << download->GetError();
    EXPECT_EQ(download->GetFileStream()->GetProcessedSize(), bytes.size() - header.headerSize);
    EXPECT_EQ(download->GetChunksInFlight(), 0);
}

TEST(StreamDownloadTest, SmallRunsFillTheLastChunkInsteadOfOpeningNewOnes)
{
    TwoLevelStream stream(false);
    DownloadHandle download;
    // 263 runs, the last cut to 144 bytes so that it ends on the chunk boundary. The run at 131000
    // straddles the first boundary at 131072: 72 bytes complete one chunk and 928 open the next.
    // With a chunk per run, the limit on chunks in flight would be reached long before the end.
    for (size_t at = 0; at < 2 * kDownloadChunkSize; at += 1000)
        Queue(*download, stream.bytes, at, std::min(at + 1000, 2 * kDownloadChunkSize), false);
    // Two full chunks, so the decoder takes both before all data has arrived.
    ASSERT_TRUE(download->WaitForDecoder(2 * kDownloadChunkSize - stream.header.headerSize, kTimeout));
    EXPECT_EQ(download->GetChunksInFlight(), 0);
}

TEST(StreamDownloadTest, LevelsBecomeAvailableAsTheirBytesArrive)
{
    for (bool compressed : {false, true})
    {
        SCOPED_TRACE(compressed);
        TwoLevelStream stream(compressed);
        DownloadHandle download;
        // Two full chunks: enough for level 0, not for level 1.
        size_t cut = 2 * kDownloadChunkSize;
        Queue(*download, stream.bytes, 0, cut, false);
        ASSERT_TRUE(download->WaitForDecoder(stream.body.fileEnds[0], kTimeout));
        // Guards the setup: if level 1 were already decoded here, the checks below on a single
        // finished level would mean nothing.
        ASSERT_LT(download->GetFileStream()->GetProcessedSize(), stream.body.fileEnds[1]);
        // Decoding alone does not make a level count. The bytes of level 0 are there, but the
        // update below is what turns them into a finished level.
        EXPECT_FALSE(download->IsReady());
        UpdateStreamingDownloads();
        EXPECT_EQ(download->GetLevelsDone(), 1);
        EXPECT_TRUE(download->IsReady());
        EXPECT_TRUE(IsDownloadDone(*download));
        // "level1" is missing although part of it is stored, because a file enters the directory
        // once its last byte is there.
        EXPECT_EQ(DirectoryNames(*download), std::vector<std::string>{"level0"});
        // A download can be done for its user and still stay in the list, since the rest of its
        // bytes have to be decoded and checked.
        EXPECT_TRUE(IsInDownloadList(*download));

        Queue(*download, stream.bytes, cut, stream.bytes.size(), true);
        WaitForDownload(*download);
        EXPECT_FALSE(download->IsFailed()) << download->GetError();
        EXPECT_EQ(download->GetLevelsDone(), 2);
        EXPECT_EQ(DirectoryNames(*download), (std::vector<std::string>{"level0", "level1"}));
        EXPECT_FALSE(IsInDownloadList(*download));
        FileStreamEntry entry;
        std::vector<uint8_t> contents;
        ASSERT_TRUE(download->GetFileStream()->FindFile("level1", entry));
        ASSERT_TRUE(CopyFileStreamEntry(entry, contents));
        // The bytes of "level1" arrived on both sides of the cut, so equal contents show that the
        // two parts were joined without a gap or an overlap.
        EXPECT_EQ(contents, stream.files[1].bytes);
    }
}

TEST(StreamDownloadTest, WithAnExpectedCrcTheDownloadIsDoneOnlyWhenFinished)
{
    TwoLevelStream stream(false);
    size_t cut = 2 * kDownloadChunkSize;
    // 0 means that no CRC is expected.
    for (uint32_t crc : {0u, stream.Crc()})
    {
        DownloadHandle download(crc);
        Queue(*download, stream.bytes, 0, cut, false);
        ASSERT_TRUE(download->WaitForDecoder(cut - stream.header.headerSize, kTimeout));
        UpdateDownload(*download);
        EXPECT_TRUE(download->IsReady());
        // Level 0 is ready in both rounds. With a CRC to check, that is not enough to be done,
        // because the CRC covers the files of both levels and can be verified just at the end.
        EXPECT_EQ(IsDownloadDone(*download), crc == 0);
        Queue(*download, stream.bytes, cut, stream.bytes.size(), true);
        WaitForDownload(*download);
        EXPECT_TRUE(IsDownloadDone(*download));
        EXPECT_FALSE(download->IsFailed()) << download->GetError();
    }

    // A nonzero value other than the true CRC is needed here, as 0 would switch the check off.
    DownloadHandle wrong(stream.Crc() + 1);
    Queue(*wrong, stream.bytes, 0, stream.bytes.size(), true);
    WaitForDownload(*wrong);
    // A failed download counts as done too, so that its user stops waiting and reads the error.
    EXPECT_TRUE(IsDownloadDone(*wrong));
    EXPECT_TRUE(wrong->IsFailed());
    // Searched for rather than compared whole, since the message goes on with both CRC values.
    EXPECT_NE(wrong->GetError().find("CRC Mismatch."), std::string::npos);
}

TEST(StreamDownloadTest, BadInputEndsWithAClearError)
{
    TwoLevelStream plain(false);
    TwoLevelStream compressed(true);
    std::vector<uint8_t> longer = plain.bytes;
    longer.push_back(0);
    std::vector<uint8_t> garbage(5000, 'x');
    std::vector<uint8_t> corrupt = compressed.bytes;
    // The first 30 bytes after the header stay intact, so that the LZMA header is still accepted
    // and the failure comes from the data, which has a message of its own. XOR with a nonzero
    // value changes every byte it touches.
    for (size_t i = compressed.header.headerSize + 30; i < corrupt.size(); i += 50)
        corrupt[i] ^= 0xA5;
    std::vector<uint8_t> shortCompressed(compressed.bytes.begin(), compressed.bytes.end() - 1);
    std::vector<uint8_t> shortPlain(plain.bytes.begin(), plain.bytes.end() - 1);

    // Garbage and empty input share a message but reach it differently: 'x' cannot begin a
    // signature and is refused at once, while no bytes at all just means "more needed" until the
    // end of the data makes that a failure. The surplus byte of the longer stream is not stored
    // but still counted as received, which is how the length check sees it.
    const std::pair<std::vector<uint8_t>, const char*> cases[] = {
        {shortPlain, "Bad file length."},
        {shortCompressed, "Bad file length."},
        {longer, "Bad file length."},
        {garbage, "Invalid Zelvo Web File (Can't parse header)."},
        {{}, "Invalid Zelvo Web File (Can't parse header)."},
        {corrupt, "Invalid Zelvo Web File (Decompression Failure)."},
    };
    for (const auto& c : cases)
    {
        DownloadHandle download;
        QueueDownloadedBytes(*download, c.first.data(), c.first.size(), true);
        WaitForDownload(*download);
        EXPECT_TRUE(download->IsFailed()) << c.second;
        EXPECT_TRUE(IsDownloadDone(*download));
        EXPECT_EQ(download->GetError(), c.second);
    }
}

TEST(StreamDownloadTest, AFailedStreamStopsDecodingAndItsQueuedChunksGoBackToThePool)
{
    TwoLevelStream stream(true);
    std::vector<uint8_t> bytes = stream.bytes;
    bytes[stream.header.headerSize] = 0xFF;   // LZMA properties out of range
    // Six chunks, all full and below the in-flight limit, so Queue cannot block even though the
    // decoder stops early.
    bytes.resize(6 * kDownloadChunkSize, 0);
    DestroyDownloadChunkPool();   // start from an empty pool
    {
        DownloadHandle download;
        Queue(*download, bytes, 0, bytes.size(), false);
        // No stream reaches this size, so a true result can just mean that the decoder has ended.
        ASSERT_TRUE(download->WaitForDecoder(UINT64_MAX, kTimeout));   // the thread ends
        EXPECT_TRUE(download->IsFailed());
        EXPECT_NE(download->GetError().find("Couldn't Decode LZMA Header"), std::string::npos);
        // The decoder took the first chunk and failed on it; the other five are still queued.
        EXPECT_EQ(download->GetChunksInFlight(), 5);
    }
    // Checked after the handle is gone, as its end returns the queued chunks. The pool keeps no
    // more than its cap of them and frees the rest.
    EXPECT_EQ(GetDownloadChunkPool().GetFreeCount(), kMaxPooledDownloadChunks);
}

TEST(StreamDownloadTest, DestroyingADownloadWaitsForTheChunksInHand)
{
    TwoLevelStream stream(false);
    // Rounds up: a little over 300000 bytes is about 2.3 chunks, so 3. The last one is not full
    // and stays in hand, because the end of the data is not announced below.
    ASSERT_EQ((stream.bytes.size() + kDownloadChunkSize - 1) / kDownloadChunkSize, 3u);
    DestroyDownloadChunkPool();
    // Three buffers kept in the pool first: the decoder may hand one back before
    // the third chunk is taken, and that reuse must not change the count.
    {
        std::atomic<int> inFlight{0};
        std::atomic<bool> no{false};
        // All three are taken before any is released. Releasing inside the first loop would hand
        // the same buffer out again and leave one in the pool instead of three.
        uint8_t* kept[3];
        for (uint8_t*& buffer : kept)
            buffer = GetDownloadChunkPool().Acquire(inFlight, no, no);
        for (uint8_t* buffer : kept)
            GetDownloadChunkPool().Release(inFlight, buffer);
    }
    ASSERT_EQ(GetDownloadChunkPool().GetFreeCount(), 3u);
    DownloadHandle* download = new DownloadHandle();
    Queue(**download, stream.bytes, 0, stream.bytes.size(), false);
    delete download;   // the last reference: stops the decoder, returns every chunk
    EXPECT_EQ(GetDownloadChunkPool().GetFreeCount(), 3u);
}

TEST(StreamDownloadTest, LevelRecordsAreComparedUnsigned)
{
    // A record claiming 2^31 bytes or more is never complete before its bytes.
    WebStreamBody body = BuildWebStreamBody({{"f", Filled(1000, 4)}});
    WebStreamWriterOptions options;
    options.compressed = false;
    // As a signed 32-bit number this is -2147483648, which any processed size would exceed, so a
    // signed comparison would call the level complete at once.
    options.levels = {{0, 0x80000000u}};
    std::vector<uint8_t> bytes = WriteWebStream(body, options);
    DownloadHandle download;
    QueueDownloadedBytes(*download, bytes.data(), bytes.size(), true);
    WaitForDownload(*download);
    EXPECT_EQ(download->GetLevelsDone(), 0);
    EXPECT_FALSE(download->IsReady());
    // The level is still short when the data ends, and that turns it from "not yet" into an error.
    EXPECT_TRUE(download->IsFailed());
    EXPECT_EQ(download->GetError(), "Invalid Zelvo Web File (Levels larger than the stream).");
}

TEST(StreamDownloadTest, AStreamWithoutLevelsIsReadyOnceFinished)
{
    WebStreamBody body = BuildWebStreamBody({{"f", Filled(1000, 5)}});
    WebStreamWriterOptions options;
    // No level records are written, so readiness cannot come from counting levels and has to come
    // from the end of the stream.
    options.wholeBodyLevel = false;
    std::vector<uint8_t> bytes = WriteWebStream(body, options);
    DownloadHandle download;
    QueueDownloadedBytes(*download, bytes.data(), bytes.size(), true);
    WaitForDownload(*download);
    EXPECT_TRUE(download->IsReady());
    EXPECT_TRUE(IsDownloadDone(*download));
    EXPECT_FALSE(IsInDownloadList(*download));
}

namespace
{
// A disk-cache stream whose cache cannot be opened.
class FailingCacheStream : public CompressedFileStream
{
public:
    // Static, because the download replaces a failed stream and the test has no instance left to
    // ask.
    static int s_Created;
    void AddFile(const std::string&, uint64_t, uint64_t) override {}
    // Fails on the first bytes and not on creation, so the download has to switch streams with
    // data already in hand.
    void Feed(const uint8_t*, size_t) override { SetError("cache folder is not writable"); }
    FileStreamKind GetKind() const override { return kFileStreamCompressedDiskCache; }

protected:
    void ConsumeOutput(size_t) override {}
};
int FailingCacheStream::s_Created = 0;

CompressedFileStream* CreateFailingCacheStream(const std::string&, int)
{
    ++FailingCacheStream::s_Created;
    return new FailingCacheStream();
}
}

TEST(StreamDownloadTest, ADiskCacheStreamFailingOnItsFirstBytesFallsBackToMemory)
{
    DiskCacheStreamHooks hooks;
    hooks.createCompressed = CreateFailingCacheStream;
    // The hooks apply to the whole process until they are cleared at the end of this test. The
    // checks in between use EXPECT, since a failing ASSERT would return before that and leave
    // later tests with the failing stream.
    SetDiskCacheStreamHooks(hooks);
    FailingCacheStream::s_Created = 0;
    TwoLevelStream stream(true);
    {
        DownloadHandle download(0, "http://127.0.0.1/bundle");
        Queue(*download, stream.bytes, 0, stream.bytes.size(), true);
        WaitForDownload(*download);
        EXPECT_EQ(FailingCacheStream::s_Created, 1);
        EXPECT_FALSE(download->IsFailed()) << download->GetError();
        // The full stream decoded without an error, so the bytes handed to the failing stream were
        // fed again to its replacement.
        EXPECT_EQ(download->GetFileStream()->GetKind(), kFileStreamCompressedMemory);
        EXPECT_TRUE(IsDownloadDone(*download));
    }
    SetDiskCacheStreamHooks(DiskCacheStreamHooks());
}

TEST(DownloadChunkPoolTest, InFlightLimitAndPoolSize)
{
    DownloadChunkPool pool;
    std::atomic<int> inFlight{0};
    std::atomic<bool> failed{false};
    std::atomic<bool> stopping{false};
    std::vector<uint8_t*> held;
    // The pool itself sets no limit across downloads here: what is counted is inFlight, which
    // belongs to the caller.
    for (int i = 0; i < kMaxDownloadChunksInFlight; ++i)
        held.push_back(pool.Acquire(inFlight, failed, stopping));
    EXPECT_EQ(inFlight.load(), kMaxDownloadChunksInFlight);

    // The tenth waits until one comes back.
    std::future<uint8_t*> waiting =
        std::async(std::launch::async, [&] { return pool.Acquire(inFlight, failed, stopping); });
    // Still blocked after 120 ms, so the call waits at the limit instead of returning null or
    // going over it.
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(120)), std::future_status::timeout);
    pool.Release(inFlight, held.back());
    // Dropped from held along with the Release, or the loop at the end would release this buffer
    // twice.
    held.pop_back();
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    held.push_back(waiting.get());
    EXPECT_EQ(inFlight.load(), kMaxDownloadChunksInFlight);

    // A failed or stopping download gets no buffer instead of waiting for ever;
    // one already waiting is woken.
    waiting = std::async(std::launch::async, [&] { return pool.Acquire(inFlight, failed, stopping); });
    // The flag is set before the wake-up. In the other order the waiter could wake, find nothing
    // changed and sleep again. If the thread has not begun to wait yet, it finds the flag by
    // itself.
    stopping = true;
    pool.WakeWaiters();
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(waiting.get(), nullptr);
    stopping = false;
    failed = true;
    // Called on this thread while the limit is still reached: the flag must be looked at before
    // waiting, or the test would hang here.
    EXPECT_EQ(pool.Acquire(inFlight, failed, stopping), nullptr);
    // The two refused calls did not count as chunks in flight.
    EXPECT_EQ(inFlight.load(), kMaxDownloadChunksInFlight);

    for (uint8_t* buffer : held)
        pool.Release(inFlight, buffer);
    EXPECT_EQ(inFlight.load(), 0);
    EXPECT_EQ(pool.GetFreeCount(), kMaxPooledDownloadChunks);
}

TEST(StreamDownloadTest, StopAllDownloadsEndsEveryDecoderAndEmptiesTheList)
{
    TwoLevelStream stream(true);
    DownloadHandle first;
    DownloadHandle second;
    // One full chunk and 10 bytes of another, so this download is stopped with a chunk left over.
    // The second gets no bytes and is in the list all the same.
    Queue(*first, stream.bytes, 0, kDownloadChunkSize + 10, false);
    ASSERT_TRUE(IsInDownloadList(*first));
    ASSERT_TRUE(IsInDownloadList(*second));
    StopAllDownloads();
    EXPECT_FALSE(IsInDownloadList(*first));
    EXPECT_FALSE(IsInDownloadList(*second));
    // Both decoder threads have ended: nothing more is waited for.
    EXPECT_TRUE(first->WaitForDecoder(UINT64_MAX, 0.0));
    EXPECT_TRUE(second->WaitForDecoder(UINT64_MAX, 0.0));
}

TEST(StreamDownloadTest, BytesDeliveredAfterStopAllDownloadsAreDroppedInsteadOfWaitedFor)
{
    // Held by a plain pointer instead of a DownloadHandle, whose destructor would release the
    // download even while the delivering thread is stuck in it.
    StreamDownload* download = new StreamDownload(std::string(), 0, 0);
    download->Retain();
    StopAllDownloads();
    DestroyDownloadChunkPool();
    // More chunks than a download may hold, with no decoder left to take them.
    std::vector<uint8_t> bytes((kMaxDownloadChunksInFlight + 3) * kDownloadChunkSize, 0x5a);
    std::promise<void> delivered;
    // Delivered on a thread of its own, so that a call that never returns shows up as a timeout
    // and not as a hanging test run.
    std::thread delivering([&] {
        QueueDownloadedBytes(*download, bytes.data(), bytes.size(), true);
        delivered.set_value();
    });
    if (delivered.get_future().wait_for(std::chrono::seconds(20)) != std::future_status::ready)
    {
        // The thread would wait for ever: leave it and the download behind.
        delivering.detach();
        FAIL() << "the delivering thread still waits for a chunk buffer";
    }
    delivering.join();
    EXPECT_TRUE(download->IsAllDataReceived());
    // Of twelve chunks the first nine were filled and kept up to the limit; the last three found
    // no buffer and were dropped.
    EXPECT_EQ(download->GetChunksInFlight(), kMaxDownloadChunksInFlight);
    download->Release();
}

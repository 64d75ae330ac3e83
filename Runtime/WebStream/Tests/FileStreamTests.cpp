#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "Runtime/Core/Hash.h"
#include "Runtime/WebStream/CompressedFileStreamMemory.h"
#include "Runtime/WebStream/LzmaDictionaryAllocator.h"
#include "Runtime/WebStream/LzmaStreamMemoryBudget.h"
#include "Runtime/WebStream/UncompressedFileStream.h"
#include "Runtime/WebStream/WebStreamDirectory.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "tools/Writers/WebStreams/WebStreamWriter.h"

namespace
{
std::vector<uint8_t> Pattern(size_t size, uint32_t seed)
{
    std::vector<uint8_t> bytes(size);
    uint32_t state = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i)
    {
        state = state * 1103515245u + 12345u;
        // Runs of repeated bytes so that the compressor has work to do.
        bytes[i] = static_cast<uint8_t>((i / 7) % 5 == 0 ? state >> 24 : i % 13);
    }
    return bytes;
}

// Three files; the largest spans several 102,400-byte blocks.
std::vector<WebStreamFile> SampleFiles()
{
    return {{"CAB-main/level0", Pattern(250000, 1)},
            {"sharedassets0.assets", Pattern(3000, 2)},
            {"empty", {}}};
}

std::unique_ptr<FileStream> MakeStream(bool compressed, uint64_t plainSize)
{
    if (compressed)
        return std::make_unique<CompressedFileStreamMemory>();
    auto plain = std::make_unique<UncompressedFileStream>();
    plain->SetSize(plainSize);
    return plain;
}

// The body as stored in the stream: LZMA data for the compressed kind.
std::vector<uint8_t> StoredBody(const WebStreamBody& body, bool compressed)
{
    return compressed ? CompressLzmaAlone(body.bytes, 1u << 16, 5) : body.bytes;
}

void FeedInPieces(FileStream& stream, const std::vector<uint8_t>& bytes, size_t piece, size_t from = 0,
                  size_t to = SIZE_MAX)
{
    to = std::min(to, bytes.size());
    for (size_t at = from; at < to && !stream.HasError(); at += piece)
        stream.Feed(bytes.data() + at, std::min(piece, to - at));
}

std::vector<uint8_t> BytesOf(FileStream& stream, const std::string& name)
{
    FileStreamEntry entry;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(stream.FindFile(name, entry)) << name;
    EXPECT_TRUE(CopyFileStreamEntry(entry, bytes));
    return bytes;
}

std::vector<std::string> NamesOf(FileStream& stream)
{
    std::vector<std::string> names;
    for (const FileStreamEntry& entry : stream.CopyDirectory())
        names.push_back(entry.name);
    return names;
}

// A body whose directory is given raw; the files are zeros.
WebStreamBody RawDirectoryBody(const std::vector<uint8_t>& directory, size_t fileBytes)
{
    WebStreamBody body;
    body.bytes = directory;
    body.bytes.resize(directory.size() + fileBytes, 0);
    return body;
}
}

TEST(FileStreamTest, BothKindsRebuildTheFilesFedInAnyPieceSize)
{
    std::vector<WebStreamFile> files = SampleFiles();
    WebStreamBody body = BuildWebStreamBody(files);
    for (bool compressed : {true, false})
    {
        std::vector<uint8_t> stored = StoredBody(body, compressed);
        for (size_t piece : {size_t(13), size_t(4096), size_t(131072), stored.size()})
        {
            SCOPED_TRACE(testing::Message() << "compressed " << compressed << " piece " << piece);
            std::unique_ptr<FileStream> stream = MakeStream(compressed, body.bytes.size());
            FeedInPieces(*stream, stored, piece);
            EXPECT_EQ(stream->GetProcessedSize(), body.bytes.size());
            EXPECT_EQ(stream->GetTotalSize(), body.bytes.size());
            stream->Finish();
            ASSERT_EQ(stream->GetError(), "");
            EXPECT_EQ(stream->GetKind(), compressed ? kFileStreamCompressedMemory : kFileStreamUncompressedMemory);
            ASSERT_EQ(NamesOf(*stream), (std::vector<std::string>{"CAB-main/level0", "sharedassets0.assets", "empty"}));
            for (const WebStreamFile& file : files)
                EXPECT_EQ(BytesOf(*stream, file.name), file.bytes) << file.name;
        }
    }
}

TEST(FileStreamTest, FilesEnterTheDirectoryOnlyOnceTheirLastByteIsStored)
{
    WebStreamBody body = BuildWebStreamBody({{"small", Pattern(100, 3)}, {"big", Pattern(300000, 4)}});
    UncompressedFileStream stream;
    stream.SetSize(body.bytes.size());

    // The directory itself is not complete yet: a tolerant read fails quietly.
    stream.Feed(body.bytes.data(), 6);
    EXPECT_FALSE(ReadDirectoryFromBlocks(stream, true));
    EXPECT_EQ(stream.GetError(), "");

    FeedInPieces(stream, body.bytes, 50000, 6, body.fileEnds[0]);
    EXPECT_TRUE(ReadDirectoryFromBlocks(stream, true));
    EXPECT_EQ(NamesOf(stream), std::vector<std::string>{"small"});

    FeedInPieces(stream, body.bytes, 50000, body.fileEnds[0], body.fileEnds[1] - 1);
    EXPECT_TRUE(ReadDirectoryFromBlocks(stream, true));
    EXPECT_EQ(NamesOf(stream), std::vector<std::string>{"small"});

    stream.Feed(body.bytes.data() + body.fileEnds[1] - 1, 1);
    EXPECT_TRUE(ReadDirectoryFromBlocks(stream, true));
    EXPECT_EQ(NamesOf(stream), (std::vector<std::string>{"small", "big"}));
    EXPECT_EQ(BytesOf(stream, "big"), Pattern(300000, 4));
}

TEST(FileStreamTest, DirectoryNamesAreSimplified)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a//b", "a/b"},         {"./a/b", "a/b"},  {"a/../b", "b"},
        {"../a", "a"},           {"/a/b", "a/b"},   {"a\\b\\c", "a/b/c"},
        {"CAB-x/./y/../z", "CAB-x/z"},
    };
    std::vector<WebStreamFile> files;
    for (const auto& c : cases)
        files.push_back({c.first, {1, 2}});
    WebStreamBody body = BuildWebStreamBody(files);
    UncompressedFileStream stream;
    stream.SetSize(body.bytes.size());
    stream.Feed(body.bytes.data(), body.bytes.size());
    stream.Finish();
    ASSERT_EQ(stream.GetError(), "");
    std::vector<std::string> names = NamesOf(stream);
    ASSERT_EQ(names.size(), std::size(cases));
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i], cases[i].second) << cases[i].first;
}

TEST(FileStreamTest, BrokenDirectoriesFailWithTheDirectoryMessage)
{
    auto directory = [](uint32_t count, std::initializer_list<const char*> names, bool fields) {
        std::vector<uint8_t> bytes;
        AppendBigEndian32(bytes, count);
        for (const char* name : names)
        {
            AppendCString(bytes, name);
            if (fields)
            {
                AppendBigEndian32(bytes, 0);
                AppendBigEndian32(bytes, 1);
            }
        }
        return bytes;
    };
    std::vector<uint8_t> unterminated = directory(1, {}, false);
    unterminated.insert(unterminated.end(), {'a', 'b'});
    std::vector<uint8_t> noSize = directory(1, {"a"}, false);
    AppendBigEndian32(noSize, 0);
    const std::vector<uint8_t> broken[] = {
        {0, 0, 0},                        // count cut short
        directory(2, {"a"}, true),        // second file missing
        unterminated,                     // name without its NUL
        noSize,                           // size missing
    };
    for (const std::vector<uint8_t>& bytes : broken)
    {
        UncompressedFileStream stream;
        stream.SetSize(bytes.size());
        stream.Feed(bytes.data(), bytes.size());
        EXPECT_FALSE(ReadDirectoryFromBlocks(stream, true));
        EXPECT_EQ(stream.GetError(), "");
        stream.Finish();
        EXPECT_EQ(stream.GetError(), "Invalid Zelvo Web File (Can't read Directory).");
    }

    std::vector<uint8_t> empty = directory(0, {}, false);
    UncompressedFileStream stream;
    EXPECT_TRUE(ReadWebStreamDirectory(stream, empty.data(), empty.size()));
    EXPECT_TRUE(stream.CopyDirectory().empty());
}

TEST(FileStreamTest, FileEndsAreComputedWithoutWrapAndMustLieInTheBody)
{
    // offset + size wraps to 0x100 in 32 bits; in 64 bits it lies far past the body.
    const std::pair<uint32_t, uint32_t> entries[] = {{0xFFFFFF00u, 0x200u}, {0x10u, 0xFFFFFFFFu}, {20, 1000}};
    for (const auto& e : entries)
    {
        std::vector<uint8_t> directory;
        AppendBigEndian32(directory, 1);
        AppendCString(directory, "f");
        AppendBigEndian32(directory, e.first);
        AppendBigEndian32(directory, e.second);
        WebStreamBody body = RawDirectoryBody(directory, 600);
        UncompressedFileStream stream;
        stream.SetSize(body.bytes.size());
        stream.Feed(body.bytes.data(), body.bytes.size());
        EXPECT_FALSE(ReadDirectoryFromBlocks(stream, true));
        stream.Finish();
        EXPECT_EQ(stream.GetError(), "Invalid Zelvo Web File (Can't read Directory).");
        EXPECT_TRUE(stream.CopyDirectory().empty());
    }
}

TEST(FileStreamTest, LzmaHeaderFailures)
{
    std::vector<uint8_t> stored = CompressLzmaAlone(Pattern(1000, 5), 1u << 16, 5);

    CompressedFileStreamMemory shortHeader;
    shortHeader.Feed(stored.data(), 12);
    EXPECT_EQ(shortHeader.GetError(), "Invalid Zelvo Web File (LZMA header to short, got 12, needed 13).");
    // Once failed, further bytes are ignored.
    shortHeader.Feed(stored.data(), stored.size());
    EXPECT_EQ(shortHeader.GetProcessedSize(), 0u);

    std::vector<uint8_t> badProperties = stored;
    badProperties[0] = 0xE1;   // lc/lp/pb beyond their ranges
    CompressedFileStreamMemory rejected;
    rejected.Feed(badProperties.data(), badProperties.size());
    char expected[128];
    snprintf(expected, sizeof(expected),
             "Invalid Zelvo Web File (Couldn't Decode LZMA Header, Error 4, props: e1%02x%02x%02x%02x)", stored[1],
             stored[2], stored[3], stored[4]);
    EXPECT_EQ(rejected.GetError(), expected);
}

TEST(FileStreamTest, CorruptLzmaDataFailsTheStream)
{
    WebStreamBody body = BuildWebStreamBody({{"f", Pattern(200000, 6)}});
    std::vector<uint8_t> stored = CompressLzmaAlone(body.bytes, 1u << 16, 5);
    for (size_t i = 40; i < stored.size(); i += 97)
        stored[i] ^= 0x5A;
    CompressedFileStreamMemory stream;
    FeedInPieces(stream, stored, 4096);
    EXPECT_EQ(stream.GetError(), "Invalid Zelvo Web File (Decompression Failure).");
    EXPECT_LT(stream.GetProcessedSize(), body.bytes.size());
}

TEST(FileStreamTest, UncompressedSizeUsesOnlyItsLow32BitsAndIsCapped)
{
    WebStreamBody body = BuildWebStreamBody({{"f", Pattern(5000, 7)}});
    std::vector<uint8_t> stored = CompressLzmaAlone(body.bytes, 1u << 16, 5);
    stored[12] = 0x80;   // high 32 bits of the size
    CompressedFileStreamMemory highBits;
    highBits.Feed(stored.data(), stored.size());
    highBits.Finish();
    EXPECT_EQ(highBits.GetError(), "");
    EXPECT_EQ(highBits.GetTotalSize(), body.bytes.size());
    EXPECT_EQ(BytesOf(highBits, "f"), Pattern(5000, 7));

    // A 13-byte header may announce 4 GiB; the stream fails before allocating for it.
    for (uint32_t size : {0xFFFFFFFFu, (uint32_t)kWebStreamMaxBodySize + 1})
    {
        std::vector<uint8_t> huge = stored;
        memcpy(huge.data() + 5, &size, 4);
        CompressedFileStreamMemory stream;
        stream.Feed(huge.data(), huge.size());
        EXPECT_NE(stream.GetError().find("is larger than the limit"), std::string::npos) << stream.GetError();
        EXPECT_EQ(stream.GetBlockTable()->IsCreated(), false);
    }

    UncompressedFileStream plain;
    plain.SetSize(0xFFFFFF00u);
    EXPECT_NE(plain.GetError().find("is larger than the limit"), std::string::npos);
    plain.Feed(stored.data(), stored.size());
    EXPECT_FALSE(plain.GetBlockTable()->IsCreated());
}

TEST(FileStreamTest, AnLzmaBodyExpandsNoFurtherThanItsDirectoryAccountsFor)
{
    // A few compressed bytes of zeros declare megabytes that no file claims.
    const size_t undeclared = 8u << 20;
    WebStreamBody declared = BuildWebStreamBody({{"f", Pattern(1000, 9)}});
    std::vector<uint8_t> padded = declared.bytes;
    padded.resize(padded.size() + undeclared, 0);
    // No directory in the first 102,400 bytes at all.
    std::vector<uint8_t> noDirectory(3 * kWebStreamDirectoryMaxSize, 'x');
    char tooLarge[160];
    snprintf(tooLarge, sizeof(tooLarge),
             "Invalid Zelvo Web File (LZMA body of %zu bytes is larger than the %zu bytes its directory declares).",
             padded.size(), declared.bytes.size());
    const std::pair<const std::vector<uint8_t>*, std::string> cases[] = {
        {&padded, tooLarge}, {&noDirectory, "Invalid Zelvo Web File (Can't read Directory)."}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.second);
        std::vector<uint8_t> stored = CompressLzmaAlone(*c.first, 1u << 16, 5);
        CompressedFileStreamMemory stream;
        FeedInPieces(stream, stored, 4096);
        EXPECT_EQ(stream.GetError(), c.second);
        EXPECT_LE(stream.GetProcessedSize(), kLzmaOutputBufferSize);
    }
}

TEST(FileStreamTest, LiveLzmaStreamsTogetherStayWithinTheMemoryLimit)
{
    WebStreamBody body = BuildWebStreamBody({{"f", Pattern(300000, 10)}});
    std::vector<uint8_t> stored = CompressLzmaAlone(body.bytes, 1u << 16, 5);
    const uint64_t inUseBefore = GetLzmaStreamMemoryInUse();
    SetLzmaStreamMemoryLimit(inUseBefore + body.bytes.size() + body.bytes.size() / 2);
    {
        auto first = std::make_unique<CompressedFileStreamMemory>();
        FeedInPieces(*first, stored, 65536);
        first->Finish();
        EXPECT_EQ(first->GetError(), "");
        EXPECT_EQ(GetLzmaStreamMemoryInUse(), inUseBefore + body.bytes.size());

        CompressedFileStreamMemory second;
        FeedInPieces(second, stored, 65536);
        EXPECT_EQ(second.GetError(), LzmaStreamMemoryLimitError());
        EXPECT_LT(second.GetProcessedSize(), body.bytes.size());

        // Once the first stream is gone, its bytes count no more.
        first.reset();
        CompressedFileStreamMemory third;
        FeedInPieces(third, stored, 65536);
        third.Finish();
        EXPECT_EQ(third.GetError(), "");
    }
    EXPECT_EQ(GetLzmaStreamMemoryInUse(), inUseBefore);
    SetLzmaStreamMemoryLimit(0);
}

TEST(FileStreamTest, AnOversizedDictionaryInTheHeaderStillDecodes)
{
    WebStreamBody body = BuildWebStreamBody({{"f", Pattern(70000, 8)}});
    std::vector<uint8_t> stored = CompressLzmaAlone(body.bytes, 1u << 16, 5);
    const uint32_t hugeDictionary = 0xFFFFFFF0u;
    memcpy(stored.data() + 1, &hugeDictionary, 4);
    CompressedFileStreamMemory stream;
    stream.Feed(stored.data(), stored.size());
    stream.Finish();
    EXPECT_EQ(stream.GetError(), "");
    EXPECT_EQ(BytesOf(stream, "f"), Pattern(70000, 8));
}

TEST(FileStreamTest, CrcOverTheContainedFiles)
{
    std::vector<WebStreamFile> files = SampleFiles();
    WebStreamBody body = BuildWebStreamBody(files);
    uint32_t crc = 0xFFFFFFFFu;
    for (const WebStreamFile& file : files)
        crc = Crc32Update(crc, file.bytes.data(), file.bytes.size());
    const uint32_t right = ~crc;

    for (bool compressed : {true, false})
    {
        std::vector<uint8_t> stored = StoredBody(body, compressed);
        for (uint32_t expected : {0u, right, right ^ 0x00F00000u})
        {
            std::unique_ptr<FileStream> stream = MakeStream(compressed, body.bytes.size());
            stream->SetExpectedCrc(expected);
            FeedInPieces(*stream, stored, 65536);
            stream->Finish();
            if (expected == 0 || expected == right)
            {
                EXPECT_EQ(stream->GetError(), "");
                continue;
            }
            char message[160];
            snprintf(message, sizeof(message),
                     "CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load AssetBundle",
                     expected, right);
            EXPECT_EQ(stream->GetError(), message);
        }
    }
}

TEST(FileStreamTest, CrcMismatchReplacesTheDirectoryMessage)
{
    std::vector<uint8_t> bytes = {0, 0};
    UncompressedFileStream stream;
    stream.SetExpectedCrc(0x1234);
    stream.SetSize(bytes.size());
    stream.Feed(bytes.data(), bytes.size());
    stream.Finish();
    EXPECT_EQ(stream.GetError(),
              "CRC Mismatch. Provided 1234, calculated 0 from downloaded data. Will not load AssetBundle");
}

TEST(FileStreamTest, PlainBytesPastTheSizeAreLoggedAndDropped)
{
    WebStreamBody body = BuildWebStreamBody({{"f", Pattern(100, 9)}});
    LogMessageCapture log;
    UncompressedFileStream stream;
    stream.SetSize(body.bytes.size());
    stream.Feed(body.bytes.data(), body.bytes.size());
    const uint8_t extra[3] = {7, 7, 7};
    stream.Feed(extra, 3);
    stream.Feed(extra, 2);
    EXPECT_EQ(log.CountContaining("Processing more than expected"), 2u);
    EXPECT_TRUE(log.Contains("Processing more than expected, " + std::to_string(body.bytes.size() + 3) + " < " +
                             std::to_string(body.bytes.size())));
    EXPECT_EQ(stream.GetError(), "");
    EXPECT_GT(stream.GetProcessedSize(), stream.GetTotalSize());
    stream.Finish();
    EXPECT_EQ(BytesOf(stream, "f"), Pattern(100, 9));
}

TEST(LzmaDictionaryAllocatorTest, OneSharedBlockServesOneEightMiBDictionaryAtATime)
{
    void* first = LzmaDictionaryAllocate(kLzmaSharedDictionarySize);
    void* second = LzmaDictionaryAllocate(kLzmaSharedDictionarySize);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    LzmaDictionaryFree(first);
    void* again = LzmaDictionaryAllocate(kLzmaSharedDictionarySize);
    EXPECT_EQ(again, first);
    LzmaDictionaryFree(second);
    LzmaDictionaryFree(again);
    void* other = LzmaDictionaryAllocate(4096);
    EXPECT_NE(other, first);
    LzmaDictionaryFree(other);
    ReleaseLzmaSharedDictionary();
}

/*
 * Builds a stream in memory in two steps. BuildWebStreamBody lays out a directory and the files
 * behind it; WriteWebStream then compresses or copies that body and puts a header before it.
 * Header numbers are big-endian, while the size inside the LZMA form is little-endian. Sizes that
 * depend on the finished header are first written as zeros and filled in afterwards.
 */
#include "tools/Writers/WebStreams/WebStreamWriter.h"

#include <cstdlib>

#include <lzma/LzmaEnc.h>

namespace
{
// The LZMA encoder takes its memory through this callback pair; the first argument, the allocator
// itself, is not needed here.
void* AllocateForLzma(void*, size_t size)
{
    return malloc(size);
}

void FreeForLzma(void*, void* block)
{
    free(block);
}

ISzAlloc g_Allocator = {AllocateForLzma, FreeForLzma};

void PutBigEndian32(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}
}

void AppendBigEndian32(std::vector<uint8_t>& bytes, uint32_t value)
{
    size_t at = bytes.size();
    bytes.resize(at + 4);
    PutBigEndian32(bytes.data() + at, value);
}

void AppendCString(std::vector<uint8_t>& bytes, const std::string& text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
}

WebStreamBody BuildWebStreamBody(const std::vector<WebStreamFile>& files)
{
    // The count takes 4 bytes, and each entry its name, a zero byte and two 32-bit numbers. The
    // size must be known first because the entries hold offsets from the body's start: a single
    // file "a" of 3 bytes gives a directory of 14 bytes, offset 14 and end 17.
    size_t directorySize = 4;
    for (const WebStreamFile& file : files)
        directorySize += file.name.size() + 1 + 8;

    WebStreamBody body;
    AppendBigEndian32(body.bytes, static_cast<uint32_t>(files.size()));
    uint64_t offset = directorySize;
    for (const WebStreamFile& file : files)
    {
        AppendCString(body.bytes, file.name);
        AppendBigEndian32(body.bytes, static_cast<uint32_t>(offset));
        AppendBigEndian32(body.bytes, static_cast<uint32_t>(file.bytes.size()));
        offset += file.bytes.size();
        body.fileEnds.push_back(offset);
    }
    for (const WebStreamFile& file : files)
        body.bytes.insert(body.bytes.end(), file.bytes.begin(), file.bytes.end());
    return body;
}

std::vector<uint8_t> CompressLzmaAlone(const std::vector<uint8_t>& bytes, uint32_t dictionarySize, int level)
{
    CLzmaEncProps properties;
    LzmaEncProps_Init(&properties);
    properties.level = level;
    properties.dictSize = dictionarySize;
    properties.numThreads = 1;

    // Data that does not compress can come out slightly longer than it went in, so the buffer has
    // spare room beyond the 13 header bytes.
    std::vector<uint8_t> out(13 + bytes.size() + bytes.size() / 2 + 1024);
    SizeT propertiesSize = LZMA_PROPS_SIZE;
    SizeT compressedSize = out.size() - 13;
    SRes result = LzmaEncode(out.data() + 13, &compressedSize, bytes.data(), bytes.size(), &properties, out.data(),
                             &propertiesSize, 0, nullptr, &g_Allocator, &g_Allocator);
    // Ends the program on failure, so callers get no error to handle.
    if (result != SZ_OK)
        abort();
    // The encoder was told to write no end mark, so a reader needs this size to know where to
    // stop. 300 is stored as 2C 01 and six zeros.
    uint64_t size = bytes.size();
    for (int i = 0; i < 8; ++i)
        out[5 + i] = static_cast<uint8_t>(size >> (8 * i));
    out.resize(13 + compressedSize);
    return out;
}

std::vector<uint8_t> WriteWebStream(const WebStreamBody& body, const WebStreamWriterOptions& options)
{
    std::vector<std::pair<uint32_t, uint32_t>> levels = options.levels;
    if (levels.empty() && options.wholeBodyLevel)
        levels.emplace_back(0u, static_cast<uint32_t>(body.bytes.size()));
    std::vector<uint8_t> stored = options.compressed
                                      ? CompressLzmaAlone(body.bytes, options.dictionarySize, options.compressionLevel)
                                      : body.bytes;

    std::vector<uint8_t> header;
    AppendCString(header, options.compressed ? "ZelvoWeb" : "ZelvoRaw");
    AppendBigEndian32(header, options.formatVersion);
    AppendCString(header, options.firstText);
    AppendCString(header, options.secondText);
    // Positions are kept, not pointers, since later appends can move the vector's memory.
    size_t byteCountAt = header.size();
    AppendBigEndian32(header, 0);
    size_t headerSizeAt = header.size();
    AppendBigEndian32(header, 0);
    AppendBigEndian32(header, options.levelsRequired < 0 ? static_cast<uint32_t>(levels.size())
                                                         : static_cast<uint32_t>(options.levelsRequired));
    AppendBigEndian32(header, static_cast<uint32_t>(levels.size()));
    for (const std::pair<uint32_t, uint32_t>& level : levels)
    {
        AppendBigEndian32(header, level.first);
        AppendBigEndian32(header, level.second);
    }
    size_t fileSizeAt = header.size();
    if (options.formatVersion >= 2)
        AppendBigEndian32(header, 0);
    if (options.formatVersion >= 3)
        AppendBigEndian32(header, 0);
    // Padded before the sizes are taken, so the padding counts in both the header size and the
    // file size.
    header.resize(header.size() + options.headerPadding, 0);

    uint32_t headerSize = static_cast<uint32_t>(header.size());
    uint32_t fileSize = static_cast<uint32_t>(header.size() + stored.size());
    PutBigEndian32(header.data() + byteCountAt, fileSize);
    PutBigEndian32(header.data() + headerSizeAt, options.headerSizeOverride < 0
                                                     ? headerSize
                                                     : static_cast<uint32_t>(options.headerSizeOverride));
    // Same condition as for the append: below version 2 there is no such field, and the write
    // would land on padding or past the header's end.
    if (options.formatVersion >= 2)
        PutBigEndian32(header.data() + fileSizeAt, options.fileSizeOverride < 0
                                                       ? fileSize
                                                       : static_cast<uint32_t>(options.fileSizeOverride));

    header.insert(header.end(), stored.begin(), stored.end());
    return header;
}

std::vector<uint8_t> NoiseBytes(size_t size, uint32_t seed)
{
    std::vector<uint8_t> bytes(size);
    uint32_t state = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i)
    {
        state = state * 1103515245u + 12345u;
        // The top byte is used because the low bits of such a generator repeat after short cycles.
        bytes[i] = static_cast<uint8_t>(state >> 24);
    }
    return bytes;
}

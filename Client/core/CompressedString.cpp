/*
 * Packs a string with the LZMA SDK behind a 13-byte header and unpacks it again. The compressor
 * leaves room for the header, encodes after it and fills in the length last. The decompressor
 * reads that length first and checks it before it allocates. Refused input leaves through refuse,
 * with one common code.
 */
#include "Client/core/CompressedString.h"

#include <cstdlib>
#include <vector>

#include <lzma/LzmaDec.h>
#include <lzma/LzmaEnc.h>

#include "Client/core/Exception.h"

namespace svc {

namespace {

const size_t PropertiesSize = LZMA_PROPS_SIZE;
const size_t HeaderSize = PropertiesSize + 8;
const uint32_t DictionarySize = 16384;
// One stream byte cannot stand for more than this many output bytes (long
// repeats of one byte reach a few thousand); a larger stated size is a lie.
const uint64_t MaxExpansion = 16384;
const int32_t BadDataCode = -2;

// The SDK calls this pair with the allocator object as first argument, which malloc and free do
// not need.
void* allocate(void*, size_t size)
{
    return std::malloc(size);
}

void release(void*, void* block)
{
    std::free(block);
}

ISzAlloc g_allocator = {allocate, release};

[[noreturn]] void refuse(const char* why)
{
    throw Exception(std::string("lzmaDecompress: ") + why, BadDataCode);
}

}

std::string lzmaCompress(const std::string& bytes)
{
    const size_t n = bytes.size();
    // Data that does not compress grows a little: 300 bytes get 300 + 100 + 128 = 528. The 128
    // leaves room for the end marker when the input is empty.
    const size_t space = n + n / 3 + 128;
    std::vector<unsigned char> buffer(HeaderSize + space);

    CLzmaEncProps properties;
    LzmaEncProps_Init(&properties);
    properties.level = 5;
    properties.lc = 3;
    properties.lp = 0;
    properties.pb = 2;
    properties.dictSize = DictionarySize;

    // Both sizes go in as capacity and come back as the bytes written.
    SizeT streamSize = space;
    SizeT propertiesSize = PropertiesSize;
    const SRes result = LzmaEncode(buffer.data() + HeaderSize, &streamSize,
                                   reinterpret_cast<const unsigned char*>(bytes.data()), n, &properties, buffer.data(),
                                   &propertiesSize, 1, nullptr, &g_allocator, &g_allocator);
    if (result != SZ_OK || propertiesSize != PropertiesSize)
        throw Exception("lzmaCompress: the encoder failed", result);
    // Lowest byte first: a length of 300 (0x012C) is stored as 2C 01 and six zero bytes.
    for (size_t i = 0; i < 8; ++i)
        buffer[PropertiesSize + i] = static_cast<unsigned char>(static_cast<uint64_t>(n) >> (8 * i));
    return std::string(reinterpret_cast<const char*>(buffer.data()), HeaderSize + streamSize);
}

std::string lzmaDecompress(const std::string& compressed)
{
    if (compressed.size() < HeaderSize)
        refuse("input shorter than its header");
    const unsigned char* input = reinterpret_cast<const unsigned char*>(compressed.data());
    uint64_t size = 0;
    for (size_t i = 0; i < 8; ++i)
        size |= static_cast<uint64_t>(input[PropertiesSize + i]) << (8 * i);
    const uint64_t streamBytes = compressed.size() - HeaderSize;
    // Checked before the allocation, so a few bytes of input cannot demand a huge buffer: a
    // 10-byte stream may state at most 163840 bytes.
    if (size > MaxDecompressedSize || size > streamBytes * MaxExpansion)
        refuse("stated size out of range");

    std::string output(static_cast<size_t>(size), '\0');
    SizeT outputSize = output.size();
    SizeT inputSize = static_cast<SizeT>(streamBytes);
    ELzmaStatus status = LZMA_STATUS_NOT_SPECIFIED;
    const SRes result = LzmaDecode(reinterpret_cast<unsigned char*>(&output[0]), &outputSize, input + HeaderSize,
                                   &inputSize, input, PropertiesSize, LZMA_FINISH_END, &status, &g_allocator);
    // A stream whose end marker comes early decodes without an error but gives fewer bytes, so the
    // length is compared as well.
    if (result != SZ_OK || outputSize != output.size() ||
        (status != LZMA_STATUS_FINISHED_WITH_MARK && status != LZMA_STATUS_MAYBE_FINISHED_WITHOUT_MARK))
        refuse("damaged stream");
    return output;
}

}

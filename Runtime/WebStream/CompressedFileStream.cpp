#include "Runtime/WebStream/CompressedFileStream.h"

#include <algorithm>
#include <cstring>

#include <lzma/LzmaDec.h>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/WebStream/LzmaDictionaryAllocator.h"
#include "Runtime/WebStream/WebStreamDirectory.h"

namespace
{
void* AllocateForLzma(void*, size_t size)
{
    return LzmaDictionaryAllocate(size);
}

void FreeForLzma(void*, void* block)
{
    LzmaDictionaryFree(block);
}

ISzAlloc g_LzmaAllocator = {AllocateForLzma, FreeForLzma};

uint32_t ReadLittleEndian32(const uint8_t* bytes)
{
    return (uint32_t)bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16 | (uint32_t)bytes[3] << 24;
}

void WriteLittleEndian32(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}
}

struct CompressedFileStream::Decoder
{
    CLzmaDec state;
};

CompressedFileStream::~CompressedFileStream()
{
    ReleaseDecoder();
}

void CompressedFileStream::ReleaseDecoder()
{
    if (m_Decoder != nullptr)
    {
        LzmaDec_Free(&m_Decoder->state, &g_LzmaAllocator);
        DeleteObject(m_Decoder, kMemFile);
        m_Decoder = nullptr;
    }
    FreeWithLabel(m_OutputBuffer, kMemFile);
    m_OutputBuffer = nullptr;
}

void CompressedFileStream::Finish()
{
    ReleaseDecoder();
}

void CompressedFileStream::Abort()
{
    ReleaseDecoder();
}

void CompressedFileStream::Feed(const uint8_t* data, size_t length)
{
    if (HasError())
        return;
    if (!m_DecoderReady)
    {
        if (!StartDecoder(data, length))
            return;
        data += kLzmaHeaderSize;
        length -= kLzmaHeaderSize;
    }
    Decode(data, length);
}

bool CompressedFileStream::StartDecoder(const uint8_t* data, size_t length)
{
    if (length < kLzmaHeaderSize)
    {
        SetError(FormatString("Invalid Zelvo Web File (LZMA header to short, got %d, needed %d).", (int)length,
                              (int)kLzmaHeaderSize));
        return false;
    }
    uint64_t total = ReadLittleEndian32(data + 5);
    if (total > kWebStreamMaxBodySize)
    {
        SetError(WebStreamSizeLimitError(total));
        return false;
    }

    // A window larger than the whole body is never used; without the cap a
    // 13-byte header could ask for a 4 GiB dictionary.
    uint8_t properties[5];
    memcpy(properties, data, sizeof(properties));
    uint64_t window = total > kLzmaSharedDictionarySize ? total : kLzmaSharedDictionarySize;
    if (ReadLittleEndian32(properties + 1) > window)
        WriteLittleEndian32(properties + 1, static_cast<uint32_t>(window));

    Decoder* decoder = NewObject<Decoder>(kMemFile);
    LzmaDec_Construct(&decoder->state);
    SRes result = LzmaDec_Allocate(&decoder->state, properties, LZMA_PROPS_SIZE, &g_LzmaAllocator);
    if (result != SZ_OK)
    {
        DeleteObject(decoder, kMemFile);
        SetError(FormatString("Invalid Zelvo Web File (Couldn't Decode LZMA Header, Error %d, props: %02x%02x%02x%02x%02x)",
                              result, data[0], data[1], data[2], data[3], data[4]));
        return false;
    }
    LzmaDec_Init(&decoder->state);
    m_Decoder = decoder;
    m_TotalSize.store(total, std::memory_order_release);
    m_OutputBuffer = static_cast<uint8_t*>(AllocateWithLabel(kLzmaOutputBufferSize, 16, kMemFile));
    m_DecoderReady = true;
    return true;
}

void CompressedFileStream::Decode(const uint8_t* data, size_t length)
{
    if (m_Decoder == nullptr)
        return;
    uint64_t total = GetTotalSize();
    for (;;)
    {
        uint64_t processed = m_Processed.load(std::memory_order_relaxed);
        SizeT capacity = kLzmaOutputBufferSize;
        ELzmaFinishMode finishMode = LZMA_FINISH_ANY;
        if (processed + kLzmaOutputBufferSize > total)
        {
            capacity = static_cast<SizeT>(total - processed);
            finishMode = LZMA_FINISH_END;
        }
        SizeT consumed = length;
        ELzmaStatus status;
        SRes result = LzmaDec_DecodeToBuf(&m_Decoder->state, m_OutputBuffer, &capacity, data, &consumed, finishMode,
                                          &status);
        if (result != SZ_OK)
        {
            SetError("Invalid Zelvo Web File (Decompression Failure).");
            return;
        }
        if (capacity == 0)
            return;
        ConsumeOutput(capacity);
        if (HasError())
            return;
        m_Processed.store(processed + capacity, std::memory_order_release);
        if (!CheckDirectoryBound(processed, capacity))
            return;
        data += consumed;
        length -= consumed;
    }
}

bool CompressedFileStream::CheckDirectoryBound(uint64_t offset, size_t length)
{
    if (m_DirectoryChecked)
        return true;
    uint64_t total = GetTotalSize();
    uint64_t wanted = std::min<uint64_t>(total, kWebStreamDirectoryMaxSize);
    if (offset < wanted)
    {
        size_t count = static_cast<size_t>(std::min<uint64_t>(length, wanted - offset));
        m_DirectoryBytes.insert(m_DirectoryBytes.end(), m_OutputBuffer, m_OutputBuffer + count);
    }
    uint64_t extent = 0;
    bool read = ReadWebStreamDirectoryExtent(m_DirectoryBytes.data(), m_DirectoryBytes.size(), extent);
    if (!read && m_DirectoryBytes.size() < wanted)
        return true;
    m_DirectoryChecked = true;
    std::vector<uint8_t>().swap(m_DirectoryBytes);
    if (!read)
    {
        SetError(kWebStreamDirectoryError);
        return false;
    }
    if (total <= extent)
        return true;
    SetError(FormatString("Invalid Zelvo Web File (LZMA body of %llu bytes is larger than the %llu bytes its "
                          "directory declares).",
                          (unsigned long long)total, (unsigned long long)extent));
    return false;
}

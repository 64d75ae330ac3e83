#include "Runtime/Serialize/CacheBlockReader.h"

#include <algorithm>
#include <limits>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Serialize/CacheReaderBase.h"

namespace
{
// The block reader's corruption message goes out with this mode.
const int kCorruptionLogMode = 17;

uint64_t SaturatingAdd(uint64_t a, uint64_t b)
{
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}
}

CacheBlockReader::~CacheBlockReader()
{
    UnlockCurrentBlock();
}

void CacheBlockReader::Init(CacheReaderBase& cacher, uint64_t position, uint64_t size)
{
    UnlockCurrentBlock();
    m_Cacher = &cacher;
    int32_t cacheSize = cacher.GetCacheSize();
    m_BlockSize = cacheSize > 0 ? static_cast<uint64_t>(cacheSize) : 1;
    m_MinimumPosition = position;
    m_MaximumPosition = SaturatingAdd(position, size);
    m_OutOfBounds = false;
    m_ActiveResourceImage = nullptr;
    const uint64_t block = position / m_BlockSize;
    LockBlock(static_cast<int64_t>(std::min<uint64_t>(block, INT64_MAX)));
    m_Offset = position - static_cast<uint64_t>(m_Block) * m_BlockSize;
    // The block holding the start is locked: only a start past the source's end (reported
    // there) or a block the lock could not name needs the full positioning.
    if (position > cacher.GetFileLength() || static_cast<uint64_t>(m_Block) != block) [[unlikely]]
        SetPosition(position);
}

void CacheBlockReader::LockBlock(int64_t block)
{
    m_Block = block;
    m_Offset = 0;
    const uint8_t* start = nullptr;
    const uint8_t* end = nullptr;
    if (block >= 0 && block <= INT32_MAX)
        m_Cacher->LockCacheBlock(static_cast<int32_t>(block), start, end);
    m_BlockStart = start;
    uint64_t length = start != nullptr ? static_cast<uint64_t>(end - start) : 0;
    // The fast path must never read past the range, in any block.
    uint64_t blockBase = static_cast<uint64_t>(block) * m_BlockSize;
    uint64_t inRange = m_MaximumPosition > blockBase ? m_MaximumPosition - blockBase : 0;
    m_BlockLength = static_cast<size_t>(std::min(length, inRange));
    if (m_OutOfBounds)
        m_BlockLength = 0;
}

void CacheBlockReader::UnlockCurrentBlock()
{
    if (m_Cacher != nullptr && m_Block >= 0 && m_Block <= INT32_MAX)
        m_Cacher->UnlockCacheBlock(static_cast<int32_t>(m_Block));
    m_Block = -1;
    m_BlockStart = nullptr;
    m_BlockLength = 0;
}

uint64_t CacheBlockReader::End()
{
    uint64_t position = GetPosition();
    // A cursor inside the locked block lies inside the range and the source, and once out of
    // bounds nothing more is reported: only a cursor past the block is checked.
    if (!m_OutOfBounds && m_Offset > m_BlockLength)
        CheckBounds(position, 0);
    UnlockCurrentBlock();
    return position;
}

void CacheBlockReader::ReportOutOfBounds(uint64_t end, const char* relation, uint64_t limit)
{
    std::string message = FormatString(
        "The file '%s' is corrupted! Remove it and launch zelvo again!\n[Position out of bounds! %zu %s %zu]",
        m_Cacher->GetPathName().c_str(), static_cast<size_t>(end), relation, static_cast<size_t>(limit));
    LogAtLine(kCorruptionLogMode, message, __LINE__);
    m_OutOfBounds = true;
    // From now on every read takes the slow path, which yields zeros.
    m_BlockLength = 0;
}

bool CacheBlockReader::CheckBounds(uint64_t position, uint64_t size)
{
    if (m_OutOfBounds)
        return false;
    uint64_t end = SaturatingAdd(position, size);
    uint64_t fileLength = m_Cacher->GetFileLength();
    if (end > fileLength)
        ReportOutOfBounds(end, ">", fileLength);
    if (end > m_MaximumPosition)
        ReportOutOfBounds(end, ">", m_MaximumPosition);
    if (m_MinimumPosition > position)
        ReportOutOfBounds(end, "<", m_MinimumPosition);
    return !m_OutOfBounds;
}

uint64_t CacheBlockReader::GetRemainingBytes() const
{
    uint64_t position = GetPosition();
    if (m_OutOfBounds || position >= m_MaximumPosition)
        return 0;
    return m_MaximumPosition - position;
}

bool CacheBlockReader::CheckElementCountAgainstRange(int64_t count, uint64_t elementSize)
{
    const uint64_t kUnreachable = std::numeric_limits<uint64_t>::max();
    uint64_t bytes = 0;
    if (count < 0)
        bytes = kUnreachable;
    else if (elementSize != 0 && static_cast<uint64_t>(count) > kUnreachable / elementSize)
        bytes = kUnreachable;
    else
        bytes = static_cast<uint64_t>(count) * elementSize;
    return CheckBounds(GetPosition(), bytes);
}

void CacheBlockReader::SetPosition(uint64_t position)
{
    if (!CheckBounds(position, 0))
        return;
    int64_t block = static_cast<int64_t>(position / m_BlockSize);
    if (block != m_Block)
    {
        UnlockCurrentBlock();
        LockBlock(block);
    }
    m_Offset = position - static_cast<uint64_t>(m_Block) * m_BlockSize;
}

void CacheBlockReader::FailRead(void* destination, size_t size)
{
    if (size != 0)
        std::memset(destination, 0, size);
}

void CacheBlockReader::ReadAcrossBlocks(void* destination, size_t size)
{
    uint64_t position = GetPosition();
    if (!CheckBounds(position, size))
    {
        FailRead(destination, size);
        return;
    }
    SetPosition(position);
    uint8_t* output = static_cast<uint8_t*>(destination);
    size_t copied = 0;
    while (copied < size)
    {
        size_t available = m_Offset < m_BlockLength ? m_BlockLength - static_cast<size_t>(m_Offset) : 0;
        size_t count = std::min(available, size - copied);
        if (count == 0)
        {
            // The source delivered fewer bytes than it claims to hold.
            ReportOutOfBounds(position + copied, ">", static_cast<uint64_t>(m_Block) * m_BlockSize + m_BlockLength);
            FailRead(output, size);
            return;
        }
        std::memcpy(output + copied, m_BlockStart + m_Offset, count);
        m_Offset += count;
        copied += count;
        if (copied < size)
            SetPosition(position + copied);
    }
}

void CacheBlockReader::ReadSlow(void* destination, size_t size)
{
    uint64_t position = GetPosition();
    if (!CheckBounds(position, size))
    {
        FailRead(destination, size);
        return;
    }
    uint8_t* output = static_cast<uint8_t*>(destination);

    uint64_t intoBlock = position % m_BlockSize;
    if (intoBlock != 0)
    {
        size_t count = static_cast<size_t>(std::min<uint64_t>(size, m_BlockSize - intoBlock));
        ReadAcrossBlocks(output, count);
        output += count;
        size -= count;
        position += count;
    }

    // Whole blocks go straight from the source, around the cache.
    uint64_t wholeBlocks = size / m_BlockSize;
    if (wholeBlocks >= 1 && !m_OutOfBounds)
    {
        size_t count = static_cast<size_t>(wholeBlocks * m_BlockSize);
        if (!m_Cacher->DirectRead(output, position, count))
        {
            ReportOutOfBounds(position + count, ">", m_Cacher->GetFileLength());
            FailRead(output, size);
            return;
        }
        // The cursor may now lie past the block; the next slow read re-derives the block.
        m_Offset += count;
        output += count;
        size -= count;
    }

    while (size > 0)
    {
        size_t count = static_cast<size_t>(std::min<uint64_t>(m_BlockSize, size));
        ReadAcrossBlocks(output, count);
        output += count;
        size -= count;
    }
}

void CacheBlockReader::Skip(uint64_t size)
{
    if (FitsInBlock(static_cast<size_t>(std::min<uint64_t>(size, SIZE_MAX))))
        m_Offset += size;
    else
        SetPosition(SaturatingAdd(GetPosition(), size));
}

void CacheBlockReader::Align()
{
    // Relative to the range's start: a file held at any offset of a larger
    // source (a stream's contained file) aligns its fields as when written.
    uint64_t position = GetPosition() - m_MinimumPosition;
    m_Offset += (4 - (position & 3)) & 3;
}

void CacheBlockReader::SetActiveResourceImage(int group)
{
    m_ActiveResourceImage = group >= 0 && group < kResourceImageGroupCount ? m_ResourceImages[group] : nullptr;
}

const uint8_t* CacheBlockReader::ReadResourceImageData(uint64_t offset, uint64_t size)
{
    if (m_ActiveResourceImage == nullptr)
    {
        ErrorString("Resource image for '" + m_Cacher->GetPathName() + "' couldn't be loaded!");
        return nullptr;
    }
    uint64_t imageSize = m_ActiveResourceImage->GetSize();
    if (m_ActiveResourceImage->GetData() == nullptr || offset > imageSize || size > imageSize - offset)
    {
        ErrorString(FormatString("Resource image for '%s' is corrupted! [Data out of bounds! %zu > %zu]",
                                 m_Cacher->GetPathName().c_str(), static_cast<size_t>(SaturatingAdd(offset, size)),
                                 static_cast<size_t>(imageSize)));
        return nullptr;
    }
    return m_ActiveResourceImage->GetData() + offset;
}

bool CacheBlockReader::GetStreamingInfo(uint64_t offset, uint64_t size, StreamingInfo& info) const
{
    info.offset = offset;
    info.size = size;
    if (m_ActiveResourceImage == nullptr)
    {
        info.path.clear();
        return false;
    }
    info.path = m_ActiveResourceImage->GetPath();
    return true;
}

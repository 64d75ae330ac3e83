/*
 * Charges each decoded round to the shared LZMA memory budget, then copies it into the block
 * table. The table is created on the first round, from the declared size. Finish reads the
 * directory from those blocks before it checks the CRC.
 */
#include "Runtime/WebStream/CompressedFileStreamMemory.h"

#include "Runtime/WebStream/LzmaStreamMemoryBudget.h"
#include "Runtime/WebStream/WebStreamCrc.h"
#include "Runtime/WebStream/WebStreamDirectory.h"

CompressedFileStreamMemory::~CompressedFileStreamMemory()
{
    ReleaseLzmaStreamMemory(m_ReservedBytes);
}

void CompressedFileStreamMemory::AddFile(const std::string& name, uint64_t start, uint64_t end)
{
    // The end is exclusive: a file at [100, 300) is left out at 299 stored bytes and enters at
    // 300.
    if (GetProcessedSize() >= end)
        m_Directory.push_back(FileStreamEntry{name, end, m_Blocks.GetBlocks(), start});
}

void CompressedFileStreamMemory::ConsumeOutput(size_t length)
{
    if (!ReserveLzmaStreamMemory(length))
    {
        SetError(LzmaStreamMemoryLimitError());
        return;
    }
    // Counted before the write, so the destructor gives these bytes back even if storing them
    // fails.
    m_ReservedBytes += length;
    if (!m_Blocks.IsCreated() && !m_Blocks.Create(GetTotalSize()))
    {
        SetError(kWebStreamBlockAllocationError);
        return;
    }
    if (!m_Blocks.Write(GetProcessedSize(), GetOutputBuffer(), length))
        SetError(kWebStreamBlockAllocationError);
}

void CompressedFileStreamMemory::Finish()
{
    ReadDirectoryFromBlocks(*this, false);
    VerifyWebStreamCrc(*this);
    CompressedFileStream::Finish();
}

#include "Runtime/Jobs/CommandRingBuffer.h"

#include <new>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/PlatformInfo.h"
#include "Runtime/Core/SpinWait.h"

namespace ringbufferdetail
{
inline uint64_t RoundUp(uint64_t value, uint32_t alignment)
{
    if (alignment == 0)
        alignment = 1;
    return (value + alignment - 1) & ~(uint64_t)(alignment - 1);
}

const uint32_t kRecordSize = 20;
}

static_assert(sizeof(RingBufferPosition) == ringbufferdetail::kRecordSize, "position records are 20 bytes");

void RingBufferPosition::Clear()
{
    position = 0;
    limit = 0;
    lap = 0;
    publishedPosition.store(0);
    publishedLap.store(0);
}

CommandRingBuffer::CommandRingBuffer()
{
    m_InnerReader.Clear();
    m_InnerWriter.Clear();
    ResetToConstructed();
}

CommandRingBuffer::~CommandRingBuffer()
{
    Destroy();
}

void CommandRingBuffer::ResetToConstructed()
{
    m_Mode = kModeReadOnly;
    m_Data = nullptr;
    m_Size = 0;
    m_GrowStep = kGrowStep;
    m_Reader = &m_InnerReader;
    m_Writer = &m_InnerWriter;
    m_OwnsData = false;
    m_HasSyncObjects = false;
    m_WriterWaiter.waiting.store(0);
    m_ReaderWaiter.waiting.store(0);
    m_ReaderWaiter.waitSeconds = 0.0;
    m_WriterWaiter.waitSeconds = 0.0;
}

bool CommandRingBuffer::Create(Mode mode, uint32_t size)
{
    Destroy();
    m_Mode = mode;
    m_Reader = &m_InnerReader;
    m_Writer = &m_InnerWriter;
    if (size != 0)
    {
        m_Data = static_cast<uint8_t*>(AllocateWithLabel(size, 16, kMemUtility));
        if (m_Data == nullptr)
        {
            ResetToConstructed();
            return false;
        }
        m_OwnsData = true;
    }
    m_Size = size;
    Reset();
    if (mode == kModeThreaded)
    {
        DropPendingWakeUps();
        m_HasSyncObjects = true;
    }
    return true;
}

bool CommandRingBuffer::CreateFromMemory(Mode mode, uint32_t size, void* memory)
{
    Destroy();
    if (mode != kModeThreaded && mode != kModeInMemory)
    {
        ErrorString("CommandRingBuffer: caller memory can only hold a ring");
        return false;
    }
    if (memory == nullptr || size <= kRecordsSize || ((uintptr_t)memory & 3) != 0)
    {
        ErrorString("CommandRingBuffer: the memory for a ring is too small or misaligned");
        return false;
    }

    uint8_t* bytes = static_cast<uint8_t*>(memory);
    m_Mode = mode;
    // The party sharing the memory may already watch these records: they are not constructed
    // over again (a plain write), only cleared below through their atomic fields.
    m_Reader = reinterpret_cast<RingBufferPosition*>(bytes);
    m_Writer = reinterpret_cast<RingBufferPosition*>(bytes + ringbufferdetail::kRecordSize);
    m_Data = bytes + kRecordsSize;
    m_Size = size - kRecordsSize;
    Reset();
    if (mode == kModeThreaded)
    {
        DropPendingWakeUps();
        m_HasSyncObjects = true;
    }
    return true;
}

void CommandRingBuffer::CreateReadOnly(const void* data, uint32_t size)
{
    Destroy();
    m_Mode = kModeReadOnly;
    m_Data = static_cast<uint8_t*>(const_cast<void*>(data));
    m_Size = size;
    m_Reader->Clear();
    m_Writer->Clear();
    m_Reader->limit = size;
}

void CommandRingBuffer::Destroy()
{
    if (m_Data == nullptr)
        return;
    if (m_OwnsData)
        FreeWithLabel(m_Data, kMemUtility);
    m_Reader->Clear();
    m_Writer->Clear();
    if (m_HasSyncObjects)
        DropPendingWakeUps();
    ResetToConstructed();
}

// Discards signals left from an earlier ring so that the next one starts clean.
void CommandRingBuffer::DropPendingWakeUps()
{
    m_WriterWaiter.wake.Reset();
    m_ReaderWaiter.wake.Reset();
}

void CommandRingBuffer::Reset()
{
    m_Reader->Clear();
    m_Writer->Clear();
    m_Writer->limit = m_Size;
}

uint32_t CommandRingBuffer::GetCurrentSize() const
{
    return m_Mode == kModeGrowable ? m_Writer->position : m_Size;
}

void* CommandRingBuffer::WriteValue(uint32_t size, uint32_t alignment)
{
    uint64_t start = ringbufferdetail::RoundUp(m_Writer->position, alignment);
    uint64_t end = start + size;
    if (end > m_Writer->limit && !HandleWriteOverflow(start, end))
        return nullptr;
    m_Writer->position = (uint32_t)end;
    // The lines ahead are most likely in the reader's cache or in memory: ask for them early.
    if (end + 2048 <= m_Writer->limit)
        __builtin_prefetch(m_Data + end + 2048, 1);
    return m_Data + start;
}

const void* CommandRingBuffer::ReadValue(uint32_t size, uint32_t alignment)
{
    uint64_t start = ringbufferdetail::RoundUp(m_Reader->position, alignment);
    uint64_t end = start + size;
    if (end > m_Reader->limit && !HandleReadOverflow(start, end))
        return nullptr;
    m_Reader->position = (uint32_t)end;
    return m_Data + start;
}

uint32_t CommandRingBuffer::WriterLimit(uint32_t writerLap, uint32_t readerPosition, uint32_t readerLap) const
{
    if (writerLap == readerLap)
        return m_Size;
    if (writerLap == readerLap + 1)
        return readerPosition;
    return 0;
}

uint32_t CommandRingBuffer::ReaderLimit(uint32_t readerLap, uint32_t writerPosition, uint32_t writerLap) const
{
    if (writerLap == readerLap)
        return writerPosition;
    if (writerLap == readerLap + 1)
        return m_Size;
    return 0;
}

bool CommandRingBuffer::GrowForWrite(uint64_t end, uint64_t span)
{
    uint64_t grown = (uint64_t)m_Size + (span > m_GrowStep ? span : m_GrowStep);
    // Alignment padding can put the start past the old end: grow to cover it too.
    if (grown < end)
        grown = end;
    if (grown > UINT32_MAX)
    {
        ErrorString("CommandRingBuffer: recording buffer cannot grow past 4 GiB");
        return false;
    }
    void* data = ReallocateWithLabel(m_OwnsData ? m_Data : nullptr, (size_t)grown, 16, kMemUtility);
    if (data == nullptr)
        return false;
    if (!m_OwnsData && m_Data != nullptr)
        memcpy(data, m_Data, m_Size);
    m_Data = static_cast<uint8_t*>(data);
    m_OwnsData = true;
    m_Size = (uint32_t)grown;
    m_Writer->limit = m_Size;
    return true;
}

bool CommandRingBuffer::HandleWriteOverflow(uint64_t& start, uint64_t& end)
{
    if (m_Mode == kModeGrowable)
        return GrowForWrite(end, end - start);
    if (m_Mode == kModeReadOnly)
    {
        ErrorString("CommandRingBuffer: cannot write to a read-only buffer");
        return false;
    }
    // What is written so far goes to the reader first: a writer waiting for space the reader can
    // only free by reading unpublished items would wait for ever.
    if (m_Mode == kModeThreaded)
        WriteSubmitData();
    return ClaimRingSpan(start, end, *m_Writer, m_WriterWaiter, *m_Reader, m_ReaderWaiter,
                         &CommandRingBuffer::WriterLimit, "CommandRingBuffer: ring over caller memory is full");
}

bool CommandRingBuffer::HandleReadOverflow(uint64_t& start, uint64_t& end)
{
    if (m_Mode == kModeReadOnly || m_Mode == kModeGrowable)
    {
        ErrorString("CommandRingBuffer: read past the end of the buffer");
        return false;
    }
    return ClaimRingSpan(start, end, *m_Reader, m_ReaderWaiter, *m_Writer, m_WriterWaiter,
                         &CommandRingBuffer::ReaderLimit, "CommandRingBuffer: read past what the writer has submitted");
}

// Moves one side of a ring onto [start, end), wrapping to offset 0 when the
// span passes the end; a threaded ring sleeps until the other side has moved
// far enough. Writer and reader run the same steps with the roles swapped.
bool CommandRingBuffer::ClaimRingSpan(uint64_t& start, uint64_t& end, RingBufferPosition& self,
                                      SideWaiter& selfWaiter, const RingBufferPosition& other,
                                      SideWaiter& otherWaiter, LimitFunction limitFor, const char* fullMessage)
{
    if (end - start > m_Size)
    {
        ErrorString("CommandRingBuffer: value does not fit in the ring");
        return false;
    }

    // Work on copies: nothing changes when a ring without waiting is full.
    uint32_t lap = self.lap;
    if (end > m_Size)
    {
        end -= start;
        start = 0;
        ++lap;
    }

    bool threaded = m_Mode == kModeThreaded;
    if (threaded)
        m_Mutex.Lock();
    // One budget for the whole claim: a side that never moves costs at most this much spinning.
    SpinWait spin(kSpinBeforeSleepMicroseconds, kYieldAfterMicroseconds);
    for (;;)
    {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        uint32_t otherPosition = other.publishedPosition.load();
        uint32_t otherLap = other.publishedLap.load();
        uint32_t limit = (this->*limitFor)(lap, otherPosition, otherLap);
        if (end <= limit)
        {
            if (threaded)
                m_Mutex.Unlock();
            self.limit = limit;
            self.lap = lap;
            self.position = (uint32_t)start;
            return true;
        }
        if (!threaded)
        {
            ErrorString(fullMessage);
            return false;
        }

        // The other side mostly moves within a microsecond or two (a streamed chunk copied):
        // watching for that spares a sleep and a wake-up through the kernel for each chunk.
        m_Mutex.Unlock();
        bool moved = false;
        while (!moved && spin.Spin(8))
            moved = other.publishedPosition.load(std::memory_order_acquire) != otherPosition ||
                    other.publishedLap.load(std::memory_order_acquire) != otherLap;
        m_Mutex.Lock();
        if (moved)
            continue;

        selfWaiter.waiting.fetch_add(1);
        std::atomic_thread_fence(std::memory_order_seq_cst);
        m_Mutex.Unlock();
        if (other.publishedPosition.load() != otherPosition || other.publishedLap.load() != otherLap)
            Wake(selfWaiter);
        Wake(otherWaiter);
        double waitStart = GetTimeSinceStartup();
        selfWaiter.wake.WaitForSignal();
        selfWaiter.waitSeconds += GetTimeSinceStartup() - waitStart;
        m_Mutex.Lock();
    }
}

void CommandRingBuffer::Publish(RingBufferPosition& side)
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (side.publishedLap.load(std::memory_order_relaxed) == side.lap)
    {
        side.publishedPosition.store(side.position);
    }
    else
    {
        // The pair must change together when the lap changes.
        bool threaded = m_Mode == kModeThreaded;
        if (threaded)
            m_Mutex.Lock();
        // Position first: a side that reads the pair without the lock then sees
        // at worst the new position with the old lap, which only holds it back.
        // The other order would let a reader that already wrapped read up to
        // the old position of the previous lap, into bytes not yet written.
        side.publishedPosition.store(side.position);
        side.publishedLap.store(side.lap);
        if (threaded)
            m_Mutex.Unlock();
    }
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

void CommandRingBuffer::WriteSubmitData()
{
    Publish(*m_Writer);
    Wake(m_ReaderWaiter);
}

bool CommandRingBuffer::HasSubmittedData() const
{
    if (m_Writer == nullptr || m_Reader == nullptr)
        return false;
    const uint32_t lap = m_Writer->publishedLap.load(std::memory_order_acquire);
    const uint32_t position = m_Writer->publishedPosition.load(std::memory_order_acquire);
    if (position == 0 && lap == 0)
        return false;
    return position != m_Reader->position || lap != m_Reader->lap;
}

void CommandRingBuffer::ReadReleaseData()
{
    Publish(*m_Reader);
    Wake(m_WriterWaiter);
}

void CommandRingBuffer::Wake(SideWaiter& waiter)
{
    if (!m_HasSyncObjects)
        return;
    // A plain look first: an exchange on every release would take the line from the other side.
    // The publication's fence before it orders this look against the waiter's own check.
    if (waiter.waiting.load() == 0)
        return;
    int32_t expected = 1;
    if (waiter.waiting.compare_exchange_strong(expected, 0))
        waiter.wake.Signal();
}

bool CommandRingBuffer::WriteStreamingData(const void* source, uint32_t size, uint32_t alignment,
                                           uint32_t chunkSize)
{
    if (!WriteValueType<uint32_t>(size))
        return false;
    if (chunkSize == 0)
        chunkSize = size;
    const uint8_t* bytes = static_cast<const uint8_t*>(source);
    for (uint64_t offset = 0; offset < size; offset += chunkSize)
    {
        uint32_t length = (uint32_t)(size - offset < chunkSize ? size - offset : chunkSize);
        void* target = WriteValue((uint32_t)ringbufferdetail::RoundUp(length, alignment), alignment);
        if (target == nullptr)
            return false;
        memcpy(target, bytes + offset, length);
        if (!WriteValueType<uint32_t>(kStreamingMarker))
            return false;
        WriteSubmitData();
    }
    WriteSubmitData();
    return true;
}

bool CommandRingBuffer::ReadStreamingData(void* destination, uint32_t size, uint32_t alignment,
                                          uint32_t chunkSize)
{
    if (ReadValue(sizeof(uint32_t), alignof(uint32_t)) == nullptr)
        return false;
    if (chunkSize == 0)
        chunkSize = size;
    uint8_t* bytes = static_cast<uint8_t*>(destination);
    for (uint64_t offset = 0; offset < size; offset += chunkSize)
    {
        uint32_t length = (uint32_t)(size - offset < chunkSize ? size - offset : chunkSize);
        const void* chunk = ReadValue((uint32_t)ringbufferdetail::RoundUp(length, alignment), alignment);
        if (chunk == nullptr)
            return false;
        if (bytes != nullptr)
            memcpy(bytes + offset, chunk, length);
        if (ReadValue(sizeof(uint32_t), alignof(uint32_t)) == nullptr)
            return false;
        ReadReleaseData();
    }
    return true;
}

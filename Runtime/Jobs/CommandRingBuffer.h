#pragma once
// The byte stream through which one producer thread hands commands and data
// to one consumer thread. It also serves single-threaded as a growable
// recording buffer and as a read-only view of recorded bytes.
//
// Both sides write and read the same sequence of sizes and alignments, which
// lets them wrap at the same places without any marker.

#include <atomic>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/CountingSemaphore.h"
#include "Runtime/Core/Mutex.h"

// One side's progress. Twenty bytes: the layout matters where the records
// live in caller memory.
struct RingBufferPosition
{
    uint32_t position;  // next byte offset (private to the side)
    uint32_t limit;     // how far the side may go without synchronising (private)
    uint32_t lap;       // times the side wrapped to offset 0 (private)
    std::atomic<uint32_t> publishedPosition;
    std::atomic<uint32_t> publishedLap;

    void Clear();
};

class CommandRingBuffer
{
public:
    enum Mode
    {
        kModeThreaded = 0,  // ring with sleeping and waking
        kModeReadOnly = 1,  // view over recorded bytes
        kModeGrowable = 2,  // single-threaded recording buffer
        kModeInMemory = 3,  // ring over caller memory, never waits
    };

    // Reader record, writer record, then the data.
    static constexpr uint32_t kRecordsSize = 40;
    static constexpr uint32_t kGrowStep = 8192;
    static constexpr uint32_t kStreamingMarker = 1234;
    // How long a side that must wait for the other watches it before it sleeps, and after how
    // long the watching also yields the processor (a busy machine may need it for the other side).
    static constexpr uint32_t kSpinBeforeSleepMicroseconds = 20;
    static constexpr uint32_t kYieldAfterMicroseconds = 5;

    CommandRingBuffer();
    ~CommandRingBuffer();
    CommandRingBuffer(const CommandRingBuffer&) = delete;
    CommandRingBuffer& operator=(const CommandRingBuffer&) = delete;

    bool Create(Mode mode, uint32_t size);
    // Modes 0 and 3 only; the caller keeps ownership of the memory.
    bool CreateFromMemory(Mode mode, uint32_t size, void* memory);
    void CreateReadOnly(const void* data, uint32_t size);
    void Destroy();
    void Reset();

    // Mode 2: the bytes recorded; else the buffer size.
    uint32_t GetCurrentSize() const;
    void* GetBuffer() const { return m_Data; }
    uint32_t GetBufferSize() const { return m_Size; }
    Mode GetMode() const { return m_Mode; }

    // Where to store or find a value; null (and logged) when the buffer
    // cannot pass its limit (read-only view or ring over caller memory) or
    // the value can never fit.
    void* WriteValue(uint32_t size, uint32_t alignment);
    const void* ReadValue(uint32_t size, uint32_t alignment);

    template <class T>
    bool WriteValueType(const T& value)
    {
        void* target = WriteValue(sizeof(T), alignof(T));
        if (target == nullptr)
            return false;
        memcpy(target, &value, sizeof(T));
        return true;
    }

    // A value-initialised T when the read fails.
    template <class T>
    T ReadValueType()
    {
        T value{};
        const void* source = ReadValue(sizeof(T), alignof(T));
        if (source != nullptr)
            memcpy(&value, source, sizeof(T));
        return value;
    }

    // Makes everything written so far visible to the reader.
    void WriteSubmitData();
    // Gives everything read so far back to the writer.
    void ReadReleaseData();
    // Reader side, without waiting or logging: whether the writer has submitted bytes not yet
    // read. Before the writer's first submission it reads nothing the writer may still reset.
    bool HasSubmittedData() const;

    // A block of any size passed through in chunks.
    bool WriteStreamingData(const void* source, uint32_t size, uint32_t alignment, uint32_t chunkSize);
    // A null destination skips the bytes.
    bool ReadStreamingData(void* destination, uint32_t size, uint32_t alignment, uint32_t chunkSize);

    double GetReaderWaitSeconds() const { return m_ReaderWaiter.waitSeconds; }
    double GetWriterWaitSeconds() const { return m_WriterWaiter.waitSeconds; }

private:
    // How one side sleeps until the other side moves. Each side's waiter and record have a cache
    // line of their own: the other side writes them on every release or submission.
    struct alignas(64) SideWaiter
    {
        std::atomic<int32_t> waiting;
        CountingSemaphore wake;
        double waitSeconds;
    };
    using LimitFunction = uint32_t (CommandRingBuffer::*)(uint32_t, uint32_t, uint32_t) const;

    bool HandleWriteOverflow(uint64_t& start, uint64_t& end);
    bool HandleReadOverflow(uint64_t& start, uint64_t& end);
    bool ClaimRingSpan(uint64_t& start, uint64_t& end, RingBufferPosition& self, SideWaiter& selfWaiter,
                       const RingBufferPosition& other, SideWaiter& otherWaiter, LimitFunction limitFor,
                       const char* fullMessage);
    bool GrowForWrite(uint64_t end, uint64_t span);
    uint32_t WriterLimit(uint32_t writerLap, uint32_t readerPosition, uint32_t readerLap) const;
    uint32_t ReaderLimit(uint32_t readerLap, uint32_t writerPosition, uint32_t writerLap) const;
    void Publish(RingBufferPosition& side);
    void Wake(SideWaiter& waiter);
    void DropPendingWakeUps();
    void ResetToConstructed();

    Mode m_Mode;
    uint8_t* m_Data;
    uint32_t m_Size;
    uint32_t m_GrowStep;
    RingBufferPosition* m_Reader;
    RingBufferPosition* m_Writer;
    bool m_OwnsData;
    bool m_HasSyncObjects;
    alignas(64) RingBufferPosition m_InnerReader;
    alignas(64) RingBufferPosition m_InnerWriter;
    // Its own line too: a side that takes it would otherwise take the writer's record with it.
    alignas(64) Mutex m_Mutex;
    SideWaiter m_WriterWaiter;
    SideWaiter m_ReaderWaiter;
};

#pragma once
// Writing and reading the items of the command stream. Every item is one
// reservation in the ring at its alignment, so the writer and the reader
// round to the same places without any length field.

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Runtime/GfxDevice/Threaded/GfxCommand.h"
#include "Runtime/Jobs/CommandRingBuffer.h"

namespace gfxstream
{
template <class T>
constexpr uint32_t AlignmentOf()
{
    return alignof(T) >= 8 ? 8 : 4;
}

template <class T>
void Write(CommandRingBuffer& stream, const T& value)
{
    static_assert(std::is_trivially_copyable<T>::value, "stream items are plain bytes");
    void* target = stream.WriteValue(sizeof(T), AlignmentOf<T>());
    if (target != nullptr)
        memcpy(target, &value, sizeof(T));
}

inline void WriteCommand(CommandRingBuffer& stream, GfxCommand command)
{
    Write(stream, int32_t(command));
}

// A pointer as a record's 64-bit field.
inline uint64_t Address(const void* pointer)
{
    return uint64_t(reinterpret_cast<uintptr_t>(pointer));
}

inline void WritePointer(CommandRingBuffer& stream, const void* pointer)
{
    Write(stream, Address(pointer));
}

// A record whose padding must be zero: built on zeroed storage by the caller.
template <class T>
T Zeroed()
{
    T value;
    memset(static_cast<void*>(&value), 0, sizeof(T));
    return value;
}

// Streamed data travels in chunks of 4096 bytes, smaller in rings too small to hold one
// (both sides know the ring's size, so they cut the same chunks).
inline uint32_t StreamChunkSize(const CommandRingBuffer& stream)
{
    const uint32_t quarter = (stream.GetBufferSize() / 4) & ~3u;
    return quarter == 0 || quarter >= kGfxStreamChunkSize ? uint32_t(kGfxStreamChunkSize) : quarter;
}

inline bool WriteStreamed(CommandRingBuffer& stream, const void* data, uint32_t size)
{
    return stream.WriteStreamingData(data, size, 4, StreamChunkSize(stream));
}

// What the command read before is given back first (its fixed items are copies by then): in a
// small ring the writer may need that space for the first chunk.
inline bool ReadStreamed(CommandRingBuffer& stream, void* destination, uint32_t size)
{
    stream.ReadReleaseData();
    return stream.ReadStreamingData(destination, size, 4, StreamChunkSize(stream));
}

// A block of plain values at 4-byte alignment (an array of floats or ints).
inline void WriteBytesAligned(CommandRingBuffer& stream, const void* data, uint32_t size, uint32_t alignment = 4)
{
    void* target = stream.WriteValue(size, alignment);
    if (target != nullptr)
        memcpy(target, data, size);
}

// Unaligned raw bytes.
void WriteBytes(CommandRingBuffer& stream, const void* data, uint32_t size);

// A record at 8-byte alignment that the smallest rings cannot take at once beside what the
// reader has yet to give back: it travels in slices of at most kGfxRecordSliceSize bytes (the
// bytes are the whole record's wherever the ring does not wrap), and the reader gives back what
// it has read before each slice.
void WriteRecordInSlices(CommandRingBuffer& stream, const void* record, uint32_t size);
void ReadRecordInSlices(CommandRingBuffer& stream, void* record, uint32_t size);

template <class T>
void WriteInSlices(CommandRingBuffer& stream, const T& record)
{
    static_assert(std::is_trivially_copyable<T>::value && alignof(T) == 8, "8-byte aligned plain records");
    WriteRecordInSlices(stream, &record, sizeof(T));
}

template <class T>
T ReadInSlices(CommandRingBuffer& stream)
{
    T record = Zeroed<T>();
    ReadRecordInSlices(stream, &record, sizeof(T));
    return record;
}

// Bulk data in the inline or the streaming form (see UsesStreamingForm).
void WriteBulkData(CommandRingBuffer& stream, const void* data, uint32_t size, bool inDisplayList);

// Texture data larger than the whole ring, on a ring read in this process, travels as the
// caller's own address instead of being streamed: the reader hands it to the device and answers,
// and the writer waits for that answer, so the caller may reuse its memory on return as before,
// and the bytes are not copied twice. Streaming such data made the writer wait for the reader
// anyway; smaller streamed data and a ring in caller memory stream as before.
inline bool PassesTextureDataByAddress(const CommandRingBuffer& stream, uint32_t size, bool inDisplayList)
{
    return stream.GetMode() == CommandRingBuffer::kModeThreaded && size > stream.GetBufferSize() &&
           UsesStreamingForm(stream.GetBufferSize(), size, inDisplayList);
}

template <class T>
const T& Read(CommandRingBuffer& stream)
{
    static const T kEmpty{};
    const void* source = stream.ReadValue(sizeof(T), AlignmentOf<T>());
    return source != nullptr ? *static_cast<const T*>(source) : kEmpty;
}

// A copy for records whose type has no trivial default constructor.
template <class T>
T ReadCopy(CommandRingBuffer& stream)
{
    T value = Zeroed<T>();
    const void* source = stream.ReadValue(sizeof(T), AlignmentOf<T>());
    if (source != nullptr)
        memcpy(static_cast<void*>(&value), source, sizeof(T));
    return value;
}

template <class T>
T* ReadPointer(CommandRingBuffer& stream)
{
    return reinterpret_cast<T*>(uintptr_t(Read<uint64_t>(stream)));
}

const uint8_t* ReadBytes(CommandRingBuffer& stream, uint32_t size);
}
